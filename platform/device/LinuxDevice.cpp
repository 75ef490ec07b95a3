/*
 * Answers the game's questions about the desktop it runs on and hands addresses to the browser
 * command. The identifier comes from the override, then the cached value, then the file in the
 * profile folder, and is generated only when that file yields no valid one. The language also
 * takes its override first, and an address reaches the launcher only after passing IsOpenableUrl.
 */
#include "platform/device/LinuxDevice.h"

#include "platform/base/Log.h"
#include "platform/device/SystemLanguage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <strings.h>
#include <system_error>

namespace platform::device {
namespace {
constexpr std::size_t kIdentifierLength = 32;
constexpr std::size_t kMaxUrlLength = 8192;

// Accepts exactly the form NewIdentifier makes, so an upper-case digit or a wrong length in the
// stored file leads to a new identifier.
bool IsHexIdentifier(const std::string& text) {
  if (text.size() != kIdentifierLength) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string NewIdentifier() {
  unsigned char bytes[kIdentifierLength / 2] = {};
  std::ifstream urandom("/dev/urandom", std::ios::binary);
  if (!urandom.read(reinterpret_cast<char*>(bytes), sizeof bytes)) {
    std::random_device fallback;  // only when /dev/urandom cannot be read
    for (auto& b : bytes) b = static_cast<unsigned char>(fallback());
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  // Two digits per byte, high half first: 0xA7 becomes "a7", and 16 bytes give the 32 digits
  // IsHexIdentifier expects.
  for (unsigned char b : bytes) {
    id.push_back(kHex[b >> 4]);
    id.push_back(kHex[b & 0x0F]);
  }
  return id;
}

bool HasPrefixIgnoringCase(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, std::char_traits<char>::length(prefix)) == 0;
}
}  // namespace

bool IsOpenableUrl(const std::string& url) {
  if (url.empty() || url.size() > kMaxUrlLength) return false;
  std::size_t hostStart = 0;
  if (HasPrefixIgnoringCase(url, "https://")) {
    hostStart = 8;
  } else if (HasPrefixIgnoringCase(url, "http://")) {
    hostStart = 7;
  } else {
    return false;
  }
  if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#') return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // The unsigned cast keeps UTF-8 bytes, 0x80 and up, from comparing as negative and being
    // refused here.
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

LinuxDevice::LinuxDevice(std::string directory) : profileDirectory(std::move(directory)) {}

std::string LinuxDevice::UniqueIdentifier() {
  if (identifierOverride) return *identifierOverride;
  // When the file cannot be written, this cached copy is what keeps the identifier the same for
  // the rest of the run.
  if (identifier.empty()) identifier = LoadOrCreateIdentifier();
  return identifier;
}

std::string LinuxDevice::LoadOrCreateIdentifier() {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(profileDirectory) / "device-id";
  {
    std::ifstream in(file);
    std::string stored;
    if (in && std::getline(in, stored) && IsHexIdentifier(stored)) return stored;
  }
  // First start (or an unreadable file): make one and keep it, written whole before it replaces anything.
  const std::string made = NewIdentifier();
  std::error_code error;
  fs::create_directories(profileDirectory, error);
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << made << '\n';
    // Closing flushes the buffered text, so a full disk shows up in the stream state before the
    // rename, not after it.
    out.close();
    if (!out) error = std::make_error_code(std::errc::io_error);
  }
  if (!error) fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, error);
  // Renaming within one folder swaps the file in a single step, so a reader never meets a
  // half-written identifier.
  if (!error) fs::rename(temporary, file, error);
  if (error) {
    base::LogF(base::LogLevel::Warning, "device identifier could not be kept in %s (%s); it lasts until the game quits",
         file.c_str(), error.message().c_str());
    fs::remove(temporary, error);
  }
  return made;
}

std::string LinuxDevice::SystemLanguage() {
  if (languageOverride) return *languageOverride;
  return SystemLanguageFromEnvironment();
}

bool LinuxDevice::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    base::Log(base::LogLevel::Warning, "refused to open an address that is not a plain http or https address");
    return false;
  }
  return launcher.Launch({browserCommand, url});
}

}  // namespace platform::device
