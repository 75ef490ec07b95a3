/*
 * Makes random tokens, account ids and invite codes, and hashes or normalises the text that comes
 * back from clients. Random values all start at RandomBytes; ids and codes go on through Pick to
 * get evenly spread characters.
 */
#include "server/services/SessionToken.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cctype>
#include <random>

namespace server::services {
namespace {

constexpr std::string_view kCodeLetters = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";  // 31, no look-alikes
constexpr std::size_t kCodeLength = 8;

// Two digits per byte, high half first: 0xAF becomes "af".
std::string Hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 15]);
  }
  return out;
}

// Random bytes from OpenSSL's generator, which is seeded from the kernel; std::random_device (also
// the kernel's) only stands in should it ever fail.
template <std::size_t N>
std::array<unsigned char, N> RandomBytes() {
  std::array<unsigned char, N> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(N)) != 1) {
    std::random_device device;
    for (auto& byte : bytes) byte = static_cast<unsigned char>(device());
  }
  return bytes;
}

// A uniform pick from `count` values, without the bias of a plain modulo.
std::size_t Pick(std::size_t count) {
  // The largest multiple of `count` within 256; bytes at or above it are drawn again. For 31
  // letters, 256 % 31 is 8, so the limit is 248 and each letter has exactly 8 bytes. `count` must
  // be 1..256: zero would divide by zero, and more would give limit 0 and never return.
  const unsigned limit = 256 - 256 % static_cast<unsigned>(count);
  for (;;) {
    const unsigned char byte = RandomBytes<1>()[0];
    if (byte < limit) return byte % count;
  }
}

}  // namespace

std::string SessionToken::NewToken() {
  const auto bytes = RandomBytes<32>();
  return Hex(bytes.data(), bytes.size());
}

std::string SessionToken::NewUserId() {
  // '1' plus 0..8 keeps the first digit nonzero.
  std::string id(1, static_cast<char>('1' + Pick(9)));
  while (id.size() < 16) id.push_back(static_cast<char>('0' + Pick(10)));
  return id;
}

std::string SessionToken::NewInviteCode() {
  std::string code;
  while (code.size() < kCodeLength) code.push_back(kCodeLetters[Pick(kCodeLetters.size())]);
  return code;
}

std::string SessionToken::Digest(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // An empty result means hashing failed; callers must check for it.
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
  return Hex(digest, length);
}

std::string SessionToken::NormaliseInviteCode(std::string_view text) {
  if (text.size() > 32) return {};
  std::string code;
  for (char c : text) {
    if (c == ' ' || c == '-') continue;
    // toupper is undefined for negative char values, hence the cast.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Look-alikes are refused, not mapped: "abcd-2345" becomes "ABCD2345", while "abcd-2340"
    // yields "".
    if (kCodeLetters.find(upper) == std::string_view::npos) return {};
    code.push_back(upper);
  }
  return code.size() == kCodeLength ? code : std::string();
}

}  // namespace server::services
