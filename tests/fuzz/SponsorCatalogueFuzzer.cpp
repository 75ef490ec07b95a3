// The house ads' sponsor catalogue as the web service (or anyone answering in its place) may send
// it: it reads or gives no cards, and every card it keeps holds what the game may show.
#include "platform/ads/HouseAdCatalogue.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {
namespace {
// The input is parsed as a catalogue, and the cards kept are then checked against the limits
// HouseAdCatalogue itself declares. Any breach names the card and aborts; checks on the catalogue
// as a whole pass an empty id.
void Fail(const char* what, const std::string& id) {
  std::fprintf(stderr, "card '%s': %s\n", id.c_str(), what);
  std::abort();
}
}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::ads::HouseAdCatalogue;
  platform::ads::HouseAdCatalogue catalogue;
  const bool read = catalogue.Parse({reinterpret_cast<const char*>(data), size}, "http://127.0.0.1:8080/sponsors.json");
  // The two sides are equal exactly when they contradict each other: true with no cards, or false
  // with some.
  if (read == catalogue.Cards().empty()) fuzz::Fail("read without cards, or cards without reading", "");
  if (catalogue.Cards().size() > platform::ads::HouseAdCatalogue::kMaxCards) fuzz::Fail("too many cards", "");
  if (catalogue.CloseAfterSeconds() < 0 || catalogue.CloseAfterSeconds() > platform::ads::HouseAdCatalogue::kMaxCloseAfter) fuzz::Fail("close time", "");
  for (const platform::ads::AdCard& card : catalogue.Cards()) {
    if (card.title.empty() || card.title.size() > platform::ads::HouseAdCatalogue::kMaxTitle) fuzz::Fail("title", card.id);
    if (card.text.size() > platform::ads::HouseAdCatalogue::kMaxText || card.action.size() > platform::ads::HouseAdCatalogue::kMaxAction) fuzz::Fail("text", card.id);
    for (const std::string* address : {&card.link, &card.picture}) {
      // Link and picture may be empty, but a filled one must be an HTTP address.
      if (!address->empty() && !platform::ads::HouseAdCatalogue::IsHttpAddress(*address)) fuzz::Fail("address", card.id);
    }
    for (const std::string* text : {&card.title, &card.text, &card.action}) {
      for (char c : *text) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // count as controls.
        if (static_cast<unsigned char>(c) < 0x20) fuzz::Fail("control character", card.id);
      }
    }
    for (float c : card.background) {
      // Written as a negated range so that NaN, which fails every comparison, is refused too.
      if (!(c >= 0 && c <= 1)) fuzz::Fail("colour", card.id);
    }
    if (card.videoSeconds < platform::ads::HouseAdCatalogue::kMinVideo || card.videoSeconds > platform::ads::HouseAdCatalogue::kMaxVideo) fuzz::Fail("length", card.id);
  }
  return 0;
}
