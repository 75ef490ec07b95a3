// The sponsor catalogue as outside data: fields capped and checked card by card, addresses only
// http(s) (names resolved under the catalogue's own address), and text that is no catalogue gives
// no cards at all.

#include "platform/ads/HouseAdCatalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::ads::test {
namespace {

using ads::HouseAdCatalogue;

// Catalogue text goes through HouseAdCatalogue::Parse, and the tests check which cards survive and
// what their fields become. A bad id or a missing title drops the whole card, while a bad address,
// colour or length costs only that field. Parse returns false when no card is left. Resolve and
// Capped, which need no catalogue object, are also called directly.
constexpr const char* kBase = "http://127.0.0.1:8080/game/sponsors.json";

TEST(HouseAdCatalogueTest, CardsAreCheckedOneByOne) {
  const std::string longTitle(200, 'T');
  // The json delimiter is needed because alert(1) is followed by a quote, which would end a plain
  // raw string there.
  const std::string text = R"json({"closeAfterSeconds": 99, "cards": [
      {"id": "good", "title": "Good", "text": "Body", "action": "Go", "link": "https://sponsor.example/a",
       "picture": "good.png", "background": [0.5, 2, -1], "accent": [0.1, 0.2, 0.3], "videoSeconds": 22},
      {"id": "short", "title": "Short video", "videoSeconds": 3},
      {"id": "long", "title": ")json" + longTitle + R"json(", "videoSeconds": 1e300},
      {"id": "no-title"},
      {"id": "../bad", "title": "Bad id"},
      {"id": "links", "title": "Links", "link": "javascript:alert(1)", "picture": "file:///etc/passwd"},
      {"id": "names", "title": "Names", "link": "../secret.html", "picture": "sub/dir.png"},
      {"id": "colours", "title": "Colours", "background": "red", "accent": [1, 1]},
      "not a card", 7, null]})json";
  HouseAdCatalogue catalogue;
  std::string error;
  ASSERT_TRUE(catalogue.Parse(text, kBase, &error)) << error;
  // 99 is brought down to the maximum, not refused.
  EXPECT_EQ(catalogue.CloseAfterSeconds(), HouseAdCatalogue::kMaxCloseAfter);
  const auto& cards = catalogue.Cards();
  // Eleven entries go in; the one without a title, the one with a bad id and the three that are
  // not objects are dropped. The indices below count survivors, so "links" is card 3.
  ASSERT_EQ(cards.size(), 6u);
  EXPECT_EQ(cards[0].id, "good");
  EXPECT_EQ(cards[0].link, "https://sponsor.example/a");
  EXPECT_EQ(cards[0].picture, "http://127.0.0.1:8080/game/good.png") << "a name is under the catalogue's folder";
  EXPECT_EQ(cards[0].background, (std::array<float, 3>{0.5f, 1.0f, 0.0f})) << "colours are clamped to 0..1";
  EXPECT_EQ(cards[0].videoSeconds, 22);
  // Three seconds is a whole number but too short, so it is raised to the minimum, whereas 1e300
  // below falls back to the default.
  EXPECT_EQ(cards[1].videoSeconds, HouseAdCatalogue::kMinVideo);
  EXPECT_EQ(cards[2].title.size(), HouseAdCatalogue::kMaxTitle);
  EXPECT_EQ(cards[2].videoSeconds, 20) << "a length that is no whole number keeps the default";
  EXPECT_EQ(cards[3].id, "links");
  EXPECT_EQ(cards[3].link, "");
  EXPECT_EQ(cards[3].picture, "");
  EXPECT_EQ(cards[4].link, "");
  EXPECT_EQ(cards[4].picture, "");
  EXPECT_EQ(cards[5].background, ads::AdCard{}.background) << "a colour that is no colour keeps the default";
}

TEST(HouseAdCatalogueTest, TextThatIsNoCatalogueGivesNoCards) {
  // The padding alone is kMaxBytes long, so the text with its JSON around it is over the limit.
  // The card is otherwise well formed, which leaves size as the reason for refusal.
  const std::string tooBig = R"({"cards": [{"id": "a", "title": ")" + std::string(HouseAdCatalogue::kMaxBytes, 'x') + R"("}]})";
  const char* bodies[] = {"", "<html>Not found</html>", "[]", R"({"cards": {}})", R"({"cards": []})",
                          R"({"cards": [{"id": "a"}]})", "{\"cards\": [{\"id\": \"a\", \"title\": \"\xff\xfe\"}]}"};
  for (const char* body : bodies) {
    HouseAdCatalogue catalogue;
    EXPECT_FALSE(catalogue.Parse(body, kBase)) << body;
    EXPECT_TRUE(catalogue.Cards().empty()) << body;
  }
  HouseAdCatalogue catalogue;
  EXPECT_FALSE(catalogue.Parse(tooBig, kBase));
}

TEST(HouseAdCatalogueTest, AddressesAndCappedText) {
  // A plain name replaces the last part of the base, so page.html lands under /game/. Full http(s)
  // addresses come back unchanged, and those without a host, with a space or with another scheme
  // become empty.
  const std::pair<const char*, const char*> resolved[] = {
      {"https://a.example/x?y=1", "https://a.example/x?y=1"}, {"page.html", "http://127.0.0.1:8080/game/page.html"},
      {"http://", ""}, {"https:///path", ""}, {"https://a.example/with space", ""}, {"ftp://a.example/", ""},
      {".hidden", ""}, {"", ""}};
  for (const auto& [reference, address] : resolved) EXPECT_EQ(HouseAdCatalogue::Resolve(reference, kBase), address) << reference;
  EXPECT_EQ(HouseAdCatalogue::Resolve("page.html", ""), "") << "without a base, names go";
  // The cap counts bytes: the accented letter takes bytes 2 and 3, so a cap of 2 would split it
  // and the cut moves back to 1.
  EXPECT_EQ(HouseAdCatalogue::Capped("h\xc3\xa9llo", 2), "h") << "no half characters";
  EXPECT_EQ(HouseAdCatalogue::Capped("a\nb\tc", 10), "a b c");
}

}  // namespace
}  // namespace platform::ads::test
