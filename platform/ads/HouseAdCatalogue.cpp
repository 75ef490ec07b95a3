/*
 * Reads a JSON list of sponsor cards and keeps the entries that pass its checks. Parse takes each
 * entry's texts through Text and Capped, and its link and picture through Address and Resolve,
 * which yields a full web address or an empty string. An unusable id or title drops the card,
 * while other bad fields fall back to an empty string or the card's default. Each Parse starts by
 * discarding the earlier cards, so a failed one leaves none.
 */
#include "platform/ads/HouseAdCatalogue.h"

#include "platform/data/Json.h"

#include <algorithm>
#include <cmath>

namespace platform::ads {
namespace {
// The allowed characters include no slash or colon, and a leading dot is refused, so a name such
// as ".." cannot point outside the folder Resolve puts it in.
bool PlainName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
  });
}

// Writes out only after all three numbers have passed, so a bad third value cannot leave a
// half-changed colour. [2, 0.5, -1] becomes 1, 0.5, 0.
bool ReadColour(const data::Json& value, std::array<float, 3>& out) {
  if (!value.is_array() || value.size() != 3) return false;
  std::array<float, 3> colour{};
  for (size_t i = 0; i < 3; ++i) {
    if (!value[i].is_number()) return false;
    const double v = value[i].get<double>();
    // clamp would let a NaN through, so it is refused first.
    if (!std::isfinite(v)) return false;
    colour[i] = static_cast<float>(std::clamp(v, 0.0, 1.0));
  }
  out = colour;
  return true;
}

std::string Text(const data::Json& card, const char* key, std::size_t maxBytes) {
  const auto it = card.find(key);
  return it != card.end() && it->is_string() ? HouseAdCatalogue::Capped(it->get_ref<const std::string&>(), maxBytes) : "";
}
// An address as it stands: one that is too long is no address at all rather than a shorter one.
std::string Address(const data::Json& card, const char* key) {
  const auto it = card.find(key);
  if (it == card.end() || !it->is_string() || it->get_ref<const std::string&>().size() > HouseAdCatalogue::kMaxAddress) return "";
  return it->get<std::string>();
}
}  // namespace

bool HouseAdCatalogue::IsHttpAddress(std::string_view address) {
  const bool scheme = address.starts_with("http://") || address.starts_with("https://");
  if (!scheme || address.size() > kMaxAddress) return false;
  const std::size_t host = address.find("//") + 2;
  // Something must follow the two slashes: a bare scheme ends where the host should begin, and a
  // third slash there means an empty host.
  if (host >= address.size() || address[host] == '/') return false;
  return std::none_of(address.begin(), address.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f || c == '"' || c == '\\';
  });
}

std::string HouseAdCatalogue::Resolve(const std::string& reference, const std::string& baseAddress) {
  if (IsHttpAddress(reference)) return reference;
  if (!PlainName(reference) || !IsHttpAddress(baseAddress)) return "";
  // Keeps everything up to the last slash: for a base ending in "/ads/list.json", the name "a.png"
  // gives an address ending in "/ads/a.png".
  const std::string folder = baseAddress.substr(0, baseAddress.rfind('/') + 1);
  const std::string address = folder + reference;
  return IsHttpAddress(address) ? address : "";
}

std::string HouseAdCatalogue::Capped(std::string_view text, std::size_t maxBytes) {
  // The byte at end is the first one cut off. With a limit of 4, "abc" followed by a two-byte
  // character has a continuation byte there, so end moves back to 3 and the whole character goes.
  std::size_t end = std::min(text.size(), maxBytes);
  // Back off continuation bytes so the cut falls between characters.
  if (end < text.size()) {
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  std::string out(text.substr(0, end));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return out;
}

bool HouseAdCatalogue::Parse(std::string_view text, const std::string& baseAddress, std::string* error) {
  cards.clear();
  closeAfterSeconds = 5;
  const auto json = data::ParseJson(text, error, kMaxBytes);
  if (!json || !json->is_object() || !json->contains("cards") || !(*json)["cards"].is_array()) {
    // Fills in a message only where the parser left none, so its more exact one survives.
    if (error && error->empty()) *error = "not a catalogue of sponsor cards";
    return false;
  }
  // A missing key reads as 5, and a value that does not convert leaves the 5 set above; 40 would
  // be held to 15.
  if (const auto close = data::CheckedToInt<int>(json->value("closeAfterSeconds", data::Json(5)))) {
    closeAfterSeconds = std::clamp(*close, 0, kMaxCloseAfter);
  }
  for (const data::Json& entry : (*json)["cards"]) {
    if (cards.size() >= kMaxCards) break;
    if (!entry.is_object()) continue;
    AdCard card;
    card.id = Text(entry, "id", 64);
    card.title = Text(entry, "title", kMaxTitle);
    // Runs after capping, so an overlong id is judged by its first 64 bytes, and a control
    // character, by now a space, still fails the name check.
    if (!PlainName(card.id) || card.title.empty()) continue;
    card.text = Text(entry, "text", kMaxText);
    card.action = Text(entry, "action", kMaxAction);
    card.link = Resolve(Address(entry, "link"), baseAddress);
    card.picture = Resolve(Address(entry, "picture"), baseAddress);
    if (entry.contains("background")) ReadColour(entry["background"], card.background);
    if (entry.contains("accent")) ReadColour(entry["accent"], card.accent);
    if (const auto seconds = data::CheckedToInt<int>(entry.value("videoSeconds", data::Json(20)))) {
      // Held to 15..30 seconds: 5 becomes 15 and 90 becomes 30.
      card.videoSeconds = std::clamp(*seconds, kMinVideo, kMaxVideo);
    }
    cards.push_back(std::move(card));
  }
  if (cards.empty() && error) *error = "the catalogue holds no usable sponsor card";
  return !cards.empty();
}

}  // namespace platform::ads
