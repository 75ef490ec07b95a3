#pragma once
// The sponsor cards of house ads, read from outside data (the web service's catalogue, or the copy
// the game carries): every field is checked and capped, a card that fails its checks is left out,
// and a catalogue that cannot be read gives no cards. Nothing here throws.
//
//   {"closeAfterSeconds": 5,
//    "cards": [{"id": "...", "title": "...", "text": "...", "action": "...", "link": "https://... or a page name",
//               "picture": "name.png or an address", "background": [r, g, b], "accent": [r, g, b],
//               "videoSeconds": 20}, ...]}

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ads {

struct AdCard {
  std::string id;                    // plain name
  std::string title;                 // at most kMaxTitle bytes
  std::string text;                  // at most kMaxText bytes
  std::string action;                // the card's button, at most kMaxAction bytes
  std::string link;                  // an http(s) address, or "" when the card opens nothing
  std::string picture;               // an http(s) address, or "" for a card without a picture
  std::array<float, 3> background{0.12f, 0.14f, 0.26f};  // 0..1
  std::array<float, 3> accent{1.0f, 0.78f, 0.2f};        // 0..1
  int videoSeconds = 20;             // the length of the card as a rewarded video, kMinVideo..kMaxVideo
};

class HouseAdCatalogue {
 public:
  static constexpr std::size_t kMaxBytes = 64 * 1024;
  static constexpr std::size_t kMaxCards = 32;
  static constexpr std::size_t kMaxTitle = 64, kMaxText = 240, kMaxAction = 32, kMaxAddress = 512;
  static constexpr int kMinVideo = 15, kMaxVideo = 30;
  static constexpr int kMaxCloseAfter = 15;

  // Reads `text`; names of pages and pictures are taken relative to `baseAddress` (the catalogue's
  // own address; "" leaves such names out). False (no cards) when the text is no catalogue.
  bool Parse(std::string_view text, const std::string& baseAddress, std::string* error = nullptr);

  const std::vector<AdCard>& Cards() const { return cards; }
  int CloseAfterSeconds() const { return closeAfterSeconds; }  // an interstitial's close button waits this long

  // An http(s) address as it stands, a plain page name under `baseAddress`'s folder, else "".
  static std::string Resolve(const std::string& reference, const std::string& baseAddress);
  static bool IsHttpAddress(std::string_view address);
  // `text` cut to at most `maxBytes` without splitting a UTF-8 character; control characters become spaces.
  static std::string Capped(std::string_view text, std::size_t maxBytes);

 private:
  std::vector<AdCard> cards;
  int closeAfterSeconds = 5;
};

}  // namespace platform::ads
