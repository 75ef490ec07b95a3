/*
 * Checks the translated text tables, fonts and flag pictures that AllLanguages loads from the
 * content folder, and its refusal of damaged content. The tables are static and shared by all
 * tests here, so a suite loads them once with an invite amount of 300, and each fixture test first
 * asserts that this load worked. Most tests then walk the lists by language index, comparing each
 * translation with the English entry at index 0 or with fixed texts. The broken-content test
 * instead spoils a temporary copy, one fault at a time, and checks both the error message and that
 * the loaded tables did not change.
 */
#include "meta/AllLanguages.h"

#include "platform/data/Json.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>  // mkdtemp
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace meta::test {
namespace {

namespace fs = std::filesystem;
using platform::data::Json;

// The values are the positions of the languages in every text list, so their order must match the
// content. English is 0, which is why loops over translations start at 1, and VN is the last, 10.
enum Lang { EN = 0, RU, FR, DE, ES, PT, SA, JP, KR, CN, VN };
// Parallel to Lang. It labels failures, and is itself compared with the loaded short codes, so the
// index and the code of a language cannot drift apart unnoticed.
const char* const kCodes[] = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};

// Texts that stay the same as the English one on purpose, by list and language.
// - the share texts are posted in English in ten languages (Vietnamese has its own);
// - words that are the same in the other language: "ONLINE" in German and Portuguese game menus,
//   "SHOP" in German ones, "MISSIONS" in French.
const std::map<std::string, std::set<int>> kSameAsEnglish = {
    {"notifiTitle", {RU, FR, DE, ES, PT, SA, JP, KR, CN, VN}},  // the title itself
    {"menuInforDetail", {RU, FR, DE, ES, PT, SA, JP, KR, CN}},
    {"menuInforStart", {RU, FR, DE, ES, PT, SA, JP, KR, CN}},
    {"menuInforEnd", {RU, FR, DE, ES, PT, SA, JP, KR, CN}},
    {"menuOnline", {DE, PT}},
    {"menuMissions", {FR}},
    {"menuShop", {DE}},
};

// Every match of `pattern` in `text`, in order.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  // A default-constructed iterator marks the end. The iterators refer to both the text and the
  // pattern, so the two must outlive the loop; str() copies each match out.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
    found.push_back(it->str());
  }
  return found;
}

// The sequence of colour tags of a text, e.g. {"<color=green>", "</color>"}.
std::vector<std::string> ColourTags(const std::string& text) {
  // Static, so the expression is built once and not for each of the many texts. The colour is part
  // of the match, so a translation that turns lime into green differs from the English.
  static const std::regex tag("<color=[^>]*>|</color>");
  return Matches(text, tag);
}

// Runs of ASCII digits, kept as text: "14 years old\nHeight: 138 cm" gives {"14", "138"}.
std::vector<std::string> Numbers(const std::string& text) {
  static const std::regex number("[0-9]+");
  return Matches(text, number);
}

// Counts bytes, so the character must be ASCII. That is exact in UTF-8 text, where an ASCII byte
// never occurs inside a longer character.
long Count(const std::string& text, char c) { return std::count(text.begin(), text.end(), c); }

class AllLanguagesTest : public core::test::GameFixture {
 protected:
  // Runs once per suite, and again for a fixture derived from this one. The outcome is only stored
  // here; SetUp asserts it, so after a failed load each test stops before its body and reports the
  // loader's message.
  static void SetUpTestSuite() {
    std::string error;
    loaded = AllLanguages::Load(PLOVANTIX_TEST_CONTENT, 300, &error);
    loadError = error;
  }
  void SetUp() override { ASSERT_TRUE(loaded) << loadError; }

  static inline bool loaded = false;
  static inline std::string loadError;
};

TEST_F(AllLanguagesTest, EveryListHasOneNonEmptyTextPerLanguage) {
  // A list of lists counts once per inner list: the terms 7, 10, 3, 5 and 5 are the sizes checked
  // at the end of this test. The sum is 134 + 30 + 31 = 195, and adding a text list to the game
  // means adding to it.
  const auto lists = AllLanguages::NamedTextLists();
  // + the results page's no-content note, the free-reward dialogs' no-video note, the packages' not-on-sale label,
  // the house ad's four (sponsored, reward in, reward earned, close in), the settings' location row, the
  // room dialogs' twelve, the share sheet's three (copied, draft opened, copy by hand), the invite dialog's six
  // (code, friend's code, add, added, refused, log in first), the record buttons' two notes (unavailable, failed)
  EXPECT_EQ(lists.size(), 134u + 7 + 10 + 3 + 5 + 5 + 1 + 2 + 4 + 1 + 12 + 3 + 6 + 2);
  for (const auto& [name, list] : lists) {
    // Fatal, since the loop after it indexes kCodes, which has 11 entries.
    ASSERT_EQ(list->size(), 11u) << name;
    for (std::size_t i = 0; i < list->size(); ++i) EXPECT_FALSE((*list)[i].empty()) << name << " " << kCodes[i];
  }
  EXPECT_EQ(AllLanguages::heroInfoHero.size(), 7u);
  EXPECT_EQ(AllLanguages::heroInfoHoverboard.size(), 10u);
  EXPECT_EQ(AllLanguages::shopPackage.size(), 3u);
  EXPECT_EQ(AllLanguages::otherNameItemBonus.size(), 5u);
  EXPECT_EQ(AllLanguages::otherInfoItemBonus.size(), 5u);
}

TEST_F(AllLanguagesTest, LanguageListFontsAndFlags) {
  const std::vector<std::string> names = {"English", "Русский", "Français", "Deutsche", "Español", "Português",
                                          "عربى", "日本語", "한국어", "中文", "Tiếng Việt"};
  EXPECT_EQ(AllLanguages::gameName, "Plovantix");
  EXPECT_EQ(AllLanguages::listLanguage, names);
  // The four size checks are fatal because the loop below indexes these lists without a check of
  // its own.
  ASSERT_EQ(AllLanguages::listLangShort.size(), 11u);
  ASSERT_EQ(AllLanguages::listFontLangA.size(), 11u);
  ASSERT_EQ(AllLanguages::listFontLangB.size(), 11u);
  ASSERT_EQ(AllLanguages::listIconLang.size(), 11u);
  EXPECT_EQ(AllLanguages::listSupport, std::vector<bool>(11, true));
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(AllLanguages::listLangShort[i], kCodes[i]);
    for (const auto* font : {&AllLanguages::listFontLangA[i], &AllLanguages::listFontLangB[i]}) {
      EXPECT_TRUE(fs::exists(font->path)) << kCodes[i] << " " << font->path;
      const bool cjk = font->path.find("CJK") != std::string::npos;
      // -1 stands for a language that does not use the collection. For KR, face is 1, so the path
      // must contain "CJK" and faceIndex must be 1; for RU it is -1, so the path must not contain
      // it and faceIndex must be 0.
      const int face = i == JP ? 0 : i == KR ? 1 : i == CN ? 2 : -1;  // faces of the Noto CJK collection
      EXPECT_EQ(cjk, face >= 0) << kCodes[i];
      EXPECT_EQ(font->faceIndex, face >= 0 ? face : 0) << kCodes[i];
      // Holds both ways: Arabic needs an Arabic font, and no other language may have one.
      EXPECT_EQ(font->path.find("Arabic") != std::string::npos, i == SA) << kCodes[i];
    }
    const AllLanguages::Picture& flag = AllLanguages::listIconLang[i];
    EXPECT_EQ(flag.width, 120);
    EXPECT_EQ(flag.height, 80);
    // Four bytes a pixel without row padding, 38400 in all; the pixel lookup in the next test
    // relies on this layout.
    EXPECT_EQ(flag.rgba.size(), 120u * 80 * 4);
  }
}

TEST_F(AllLanguagesTest, FlagsArePaintedWhereTheirShapesAre) {
  auto pixel = [](Lang lang, int x, int y) {
    const AllLanguages::Picture& flag = AllLanguages::listIconLang[lang];
    // Rows run from the top, each flag.width pixels long: (60, 40) starts at byte (40 * 120 + 60)
    // * 4 = 19440. Nothing checks the range, so x must stay below 120 and y below 80.
    const std::uint8_t* p = &flag.rgba[(static_cast<std::size_t>(y) * flag.width + x) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  const std::vector<int> white = {255, 255, 255, 255};
  EXPECT_EQ(pixel(JP, 60, 40), (std::vector<int>{0xBC, 0x00, 0x2D, 255}));  // the sun in the middle
  EXPECT_EQ(pixel(JP, 2, 2), white);
  // The three French samples fall into one third of the 120-pixel width each, so stripes that are
  // swapped or missing show up.
  EXPECT_EQ(pixel(FR, 5, 40), (std::vector<int>{0x00, 0x55, 0xA4, 255}));
  EXPECT_EQ(pixel(FR, 60, 40), white);
  EXPECT_EQ(pixel(FR, 115, 40), (std::vector<int>{0xEF, 0x41, 0x35, 255}));
  EXPECT_EQ(pixel(RU, 60, 5), white);
  EXPECT_EQ(pixel(RU, 60, 75), (std::vector<int>{0xD5, 0x2B, 0x1E, 255}));
  EXPECT_EQ(pixel(VN, 60, 40), (std::vector<int>{0xFF, 0xFF, 0x00, 255}));  // the star's centre
  // The same column as the centre, 22 rows lower, must be the field's colour again. This tests the
  // star's outline, where a disc of the same reach would also pass the check of its centre.
  EXPECT_EQ(pixel(VN, 60, 62), (std::vector<int>{0xDA, 0x25, 0x1D, 255}));  // between its two lower points
  EXPECT_EQ(pixel(CN, 20, 20), (std::vector<int>{0xFF, 0xFF, 0x00, 255}));  // the large star
  EXPECT_EQ(pixel(CN, 100, 60), (std::vector<int>{0xEE, 0x1C, 0x25, 255}));
}

TEST_F(AllLanguagesTest, ColourTagsLineBreaksAndNumbersAreKeptInEveryLanguage) {
  for (const auto& [name, list] : AllLanguages::NamedTextLists()) {
    const std::string& english = (*list)[EN];
    for (int i = 1; i < 11; ++i) {
      const std::string& text = (*list)[i];
      // Compares the whole sequence, so the number of tags, their order and their colours must all
      // match the English.
      EXPECT_EQ(ColourTags(text), ColourTags(english)) << name << " " << kCodes[i] << ": " << text;
      EXPECT_EQ(Count(text, '\n'), Count(english, '\n')) << name << " " << kCodes[i] << ": " << text;
      for (const std::string& number : Numbers(english)) {
        // Only presence is required: word order may move a number, and a translation may contain
        // further ones.
        EXPECT_NE(text.find(number), std::string::npos) << name << " " << kCodes[i] << " lacks " << number;
      }
    }
  }
}

TEST_F(AllLanguagesTest, PlaceholdersAreFilledOrKept) {
  for (int i = 0; i < 11; ++i) {
    const std::string& invite = AllLanguages::menuNoteInvite[i];
    EXPECT_NE(invite.find("300"), std::string::npos) << kCodes[i];
    // A brace left over would mean that the placeholder for the amount was not filled.
    EXPECT_EQ(invite.find('{'), std::string::npos) << kCodes[i];
    // Unlike the invite amount, this mark is not filled by loading: it must still be there exactly
    // once, as in "WIN ? TIMES".
    EXPECT_EQ(Count(AllLanguages::playWinXTimes[i], '?'), 1) << kCodes[i] << ": " << AllLanguages::playWinXTimes[i];
  }
  EXPECT_EQ(AllLanguages::menuNoteInvite[EN],
            "Send out invitations to your friends <color=green>(300 coins/ friend)</color>. The more friends you "
            "invite, the more coins you will get.");

  // The amount is the one given when the tables are loaded.
  ASSERT_TRUE(AllLanguages::Load(PLOVANTIX_TEST_CONTENT, 450, nullptr));
  // The old 300 must be gone, so the amount has to be filled into the text from the file and not
  // into the text already in the table. The tables keep 450 after this test, so tests that follow
  // it must not count on 300.
  for (int i = 0; i < 11; ++i) {
    EXPECT_NE(AllLanguages::menuNoteInvite[i].find("450"), std::string::npos) << kCodes[i];
    EXPECT_EQ(AllLanguages::menuNoteInvite[i].find("300"), std::string::npos) << kCodes[i];
  }
}

TEST_F(AllLanguagesTest, NoTextIsLeftInEnglishOutsideTheKnownExceptions) {
  for (const auto& [name, list] : AllLanguages::NamedTextLists()) {
    const auto exception = kSameAsEnglish.find(name);
    for (int i = 1; i < 11; ++i) {
      // An exception frees only the languages it names: menuShop may equal the English in DE, but
      // in no other language.
      const bool allowed = exception != kSameAsEnglish.end() && exception->second.count(i) > 0;
      if (allowed) continue;
      EXPECT_NE((*list)[i], (*list)[EN]) << name << " " << kCodes[i] << " is still English";
    }
  }
}

TEST_F(AllLanguagesTest, NamesAndTheTitleStayAsTheyAre) {
  // A name may include its colour tags. The search then also requires the tag to enclose exactly
  // that name in every language.
  struct NameInList {
    const AllLanguages::TextList* list;
    const char* name;
  };
  const NameInList cases[] = {
      {&AllLanguages::menuNoteShare, "<color=green>Vedaz</color>"},
      {&AllLanguages::menuNoteShare, "Facebook"},
      {&AllLanguages::playBonusContent, "<color=green>Blue Comet</color>"},
      {&AllLanguages::playBonusContent, "<color=orange>5000</color>"},
      {&AllLanguages::notifiTitle, "Plovantix"},
      {&AllLanguages::menuInforDetail, "Plovantix"},
      {&AllLanguages::menuInforEnd, "Plovantix"},
  };
  for (const NameInList& item : cases) {
    for (int i = 0; i < 11; ++i) {
      EXPECT_NE((*item.list)[i].find(item.name), std::string::npos) << item.name << " " << kCodes[i];
    }
  }
  // Every character and board keeps its name, written after "Name: " in English, in every language.
  for (const auto* catalogue : {&AllLanguages::heroInfoHero, &AllLanguages::heroInfoHoverboard}) {
    // One set per catalogue, so names must be unique among the characters and among the boards,
    // but a character and a board may share one.
    std::set<std::string> seen;
    for (const AllLanguages::TextList& entry : *catalogue) {
      const std::string& english = entry[EN];
      ASSERT_EQ(english.rfind("Name: ", 0), 0u) << english;
      // "Name: " is 6 characters long. For "Name: Ruze\nMale" the line break is at 10, so
      // substr(6, 4) gives "Ruze"; an entry of one line would give everything after the prefix.
      const std::string name = english.substr(6, english.find('\n') - 6);
      EXPECT_TRUE(seen.insert(name).second) << "two entries called " << name;
      for (int i = 1; i < 11; ++i) EXPECT_NE(entry[i].find(name), std::string::npos) << name << " " << kCodes[i];
    }
  }
}

TEST_F(AllLanguagesTest, RowsGivenInAllLanguagesAreUsedAsGiven) {
  using Row = std::vector<std::string>;
  const std::vector<std::pair<const AllLanguages::TextList*, Row>> rows = {
      {&AllLanguages::menuWaitMoment,
       {"Wait a moment...", "Подождите минутку...", "Attendez un moment...", "Moment mal...", "Espera un momento...",
        "Espere um momento...", "...انتظر لحظة", "ちょっと 待って...", "잠시 기다립니다...", "稍等片刻...",
        "Chờ giây lát..."}},
      {&AllLanguages::menuTapToPlay,
       {"Tap to play", "Побежали!", "Appuyez pour jouer", "Tippen sie spielen", "Toque para jugar", "Toque para jogar",
        "انقر للعب", "タップして 再生する", "재생하려면 탭하세요", "点击播放", "Táp để chơi"}},
      {&AllLanguages::menuCancel,
       {"Cancel", "Отмена", "Annuler", "Absagen", "Cancelar", "Cancelar", "إلغاء", "いいえ", "취소", "取消", "Hủy bỏ"}},
      {&AllLanguages::notifiTitle, Row(11, "Plovantix")},
  };
  // Compares whole rows, so the order of the languages and their number are checked along with the
  // words.
  for (const auto& [list, row] : rows) EXPECT_EQ(*list, row);

  const std::string detail = "Plovantix is a fun, addicting, endless running game.";
  const std::string start = "I scored";
  const std::string end = "points, in Plovantix, what about you?";
  // Stops before VN, so it covers indexes 0 to 9, the ten languages that share the English text.
  // Vietnamese has its own and is checked below; kSameAsEnglish lists the same split and must
  // change together with it.
  for (int i = 0; i < VN; ++i) {
    EXPECT_EQ(AllLanguages::menuInforDetail[i], detail);
    EXPECT_EQ(AllLanguages::menuInforStart[i], start);
    EXPECT_EQ(AllLanguages::menuInforEnd[i], end);
  }
  EXPECT_EQ(AllLanguages::menuInforDetail[VN], "Plovantix rat vui. hap dan, mot the loai tro choi chay vo han.");
  EXPECT_EQ(AllLanguages::menuInforStart[VN], "Toi dat duoc");
  EXPECT_EQ(AllLanguages::menuInforEnd[VN], "diem, trong tro choi Plovantix, con ban thi sao?");
  EXPECT_EQ(AllLanguages::heroHoverboard[VN], "VÁN BAY");
  EXPECT_EQ(AllLanguages::shopHoverboard[VN], "VÁN BAY");
}

TEST_F(AllLanguagesTest, EnglishTextsAreTheGamesOwnWordsIncludingTheirSlips) {
  // The comparison is exact and the misspellings are part of the expected text, so correcting one
  // in the content requires the same change here.
  const std::vector<std::pair<const AllLanguages::TextList*, std::string>> cases = {
      {&AllLanguages::menuNoteMissions,
       "While running, you will see different items on your way. Pick them up, if you collect the neccessary number, "
       "you will be rewarded with the gift as shown above."},
      {&AllLanguages::shopDetailChestbox,
       "It is a mystery gift box, with ramdom prizes inside, such as, coins, keys, hoverboards and more."},
      {&AllLanguages::menuCompititor, "COMPETITOR\n(Need to reset)"},
      {&AllLanguages::playUseHoverboard, "Double tap to\nuse <color=lime>HOVERBOARD</color>"},
      {&AllLanguages::playBeginMove, "Gorgeous moves!\n<color=lime>Let's GO!</color>"},
      {&AllLanguages::playWinXTimes, "WIN ? TIMES"},
      {&AllLanguages::notifiContent, "You can be the best! Hurry back and put your skills at test!"},
      {&AllLanguages::shopPackage[2], "LAVISH PACKAGE"},
      {&AllLanguages::otherInfoItemBonus[4], "Boost your score on the go."},
      {&AllLanguages::heroInfoHero[0],
       "Name: Ruze\nMale\nJapanese\n14 years old\nHeight: 138 cm\nWeight: 38 kg\nHobbies: Martial Arts"},
  };
  for (const auto& [list, english] : cases) EXPECT_EQ((*list)[EN], english);
}

// Needs no loaded tables, as Pick works on the list it is given. With three entries, 3 is the
// first index past the end and falls back to entry 0, as does -1; an empty list has no entry 0 and
// gives an empty text.
TEST(AllLanguagesLookup, PickClampsABadIndexToEnglish) {
  const std::vector<std::string> list = {"Tap to play", "Побежали!", "Appuyez pour jouer"};
  EXPECT_EQ(AllLanguages::Pick(list, 1), "Побежали!");
  EXPECT_EQ(AllLanguages::Pick(list, 2), "Appuyez pour jouer");
  EXPECT_EQ(AllLanguages::Pick(list, 3), "Tap to play");
  EXPECT_EQ(AllLanguages::Pick(list, -1), "Tap to play");
  EXPECT_EQ(AllLanguages::Pick({}, 0), "");
}

// Codes are matched whole and by case. A code that is not found gives -1, which Pick turns into
// English, so the two calls together need no check between them.
TEST_F(AllLanguagesTest, IndexOfShortFindsExactCodesOnly) {
  EXPECT_EQ(AllLanguages::IndexOfShort("EN"), 0);
  EXPECT_EQ(AllLanguages::IndexOfShort("RU"), 1);
  EXPECT_EQ(AllLanguages::IndexOfShort("JP"), 7);
  EXPECT_EQ(AllLanguages::IndexOfShort("VN"), 10);
  EXPECT_EQ(AllLanguages::IndexOfShort("US"), -1);  // what an English device maps to
  EXPECT_EQ(AllLanguages::IndexOfShort("XX"), -1);
  EXPECT_EQ(AllLanguages::IndexOfShort("ru"), -1);
  EXPECT_EQ(AllLanguages::IndexOfShort(""), -1);
}

// A copy of content/lang in a temporary folder that a case may spoil.
class BrokenContentTest : public AllLanguagesTest {
 protected:
  void SetUp() override {
    AllLanguagesTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "plovantix-lang-XXXXXX").string();
    // mkdtemp writes the final name over the six X characters, so it needs a writable buffer, and
    // pattern holds the folder's real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    // Load is given the folder above "lang", so the copy keeps that level.
    fs::copy(fs::path(PLOVANTIX_TEST_CONTENT) / "lang", root / "lang", fs::copy_options::recursive);
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  Json Read(const std::string& file) {
    std::string error;
    std::optional<Json> json = platform::data::ReadJsonFile((root / "lang" / file).string(), &error);
    EXPECT_TRUE(json) << error;
    // A file that cannot be read has already been recorded as a failure; the null value only lets
    // the caller go on.
    return json ? *json : Json();
  }
  void Write(const std::string& file, const std::string& text) {
    std::ofstream((root / "lang" / file).string(), std::ios::binary | std::ios::trunc) << text;
  }

  fs::path root;
};

// One fault and the traces it must leave in the error message. The file is relative to the "lang"
// folder.
struct BrokenCase {
  const char* what;
  const char* file;
  std::function<void(Json&)> spoil;  // null: the file is replaced by text that is not JSON
  std::vector<std::string> expected;  // pieces the error message must contain
};

TEST_F(BrokenContentTest, ABrokenFileIsRefusedAndTheTablesStayAsTheyWere) {
  // Entries are numbered from 0: erase(10) removes the Vietnamese text and leaves 10 of 11, and
  // erase(6) leaves 6 of the 7 characters. The cases cover all three files, so a fault in the
  // flags must also stop valid texts from being taken over.
  const std::vector<BrokenCase> cases = {
      {"ten entries", "texts.json", [](Json& j) { j["texts"]["menuOn"].erase(10); },
       {"texts.json", "'menuOn'", "10 entries, expected 11"}},
      {"an unclosed tag", "texts.json",
       [](Json& j) { j["texts"]["menuNoteRate"][3] = "<color=green>Bewerten und rezensieren."; },
       {"texts.json", "'menuNoteRate'", "entry 3", "unclosed"}},
      {"a close without open", "texts.json", [](Json& j) { j["texts"]["menuNoteKeys"][1] = "</color> x"; },
       {"'menuNoteKeys'", "without an opening tag"}},
      {"an empty text", "texts.json", [](Json& j) { j["texts"]["shopTotal"][9] = ""; },
       {"'shopTotal'", "entry 9", "empty"}},
      {"a number instead of a text", "texts.json", [](Json& j) { j["texts"]["topLoading"][2] = 5; },
       {"'topLoading'", "not a text"}},
      {"a missing list", "texts.json", [](Json& j) { j["texts"].erase("playSaveMe"); }, {"'playSaveMe'", "missing"}},
      {"an unknown list", "texts.json", [](Json& j) { j["texts"]["menuTypo"] = j["texts"]["menuOn"]; },
       {"'menuTypo'", "unknown list"}},
      {"an unknown placeholder", "texts.json", [](Json& j) { j["texts"]["menuNoteInvite"][0] = "{coins} coins"; },
       {"'menuNoteInvite'", "placeholder", "{coins}"}},
      {"a short list of lists", "texts.json", [](Json& j) { j["lists"]["heroInfoHero"].erase(6); },
       {"'heroInfoHero'", "7 lists"}},
      {"a short entry in a list of lists", "texts.json", [](Json& j) { j["lists"]["shopPackage"][1].erase(0); },
       {"'shopPackage'[1]", "10 entries"}},
      {"languages in another order", "texts.json",
       [](Json& j) { std::swap(j["languageOrder"][1], j["languageOrder"][2]); },
       {"languageOrder", "entry 1"}},
      {"malformed texts", "texts.json", nullptr, {"texts.json"}},
      {"ten languages", "languages.json", [](Json& j) { j["languages"].erase(10); },
       {"languages.json", "11 languages"}},
      {"a code used twice", "languages.json", [](Json& j) { j["languages"][2]["short"] = "EN"; },
       {"languages.json", "language 2", "used once"}},
      {"a font without a path", "languages.json", [](Json& j) { j["languages"][6]["fontB"].erase("path"); },
       {"languages.json", "language 6", "fontB"}},
      {"malformed languages", "languages.json", nullptr, {"languages.json"}},
      {"a bad colour", "flags/flags.json", [](Json& j) { j["flags"]["JP"]["shapes"][0]["color"] = "red"; },
       {"flags.json", "'JP'", "colour"}},
      {"a missing flag", "flags/flags.json", [](Json& j) { j["flags"].erase("KR"); },
       {"flags.json", "'KR'", "missing"}},
      {"malformed flags", "flags/flags.json", nullptr, {"flags.json"}},
  };
  // Read at run time and not written out, so the test does not depend on which amount was loaded
  // last.
  const std::string before = AllLanguages::menuOn[RU];
  const std::string inviteBefore = AllLanguages::menuNoteInvite[EN];
  for (const BrokenCase& item : cases) {
    SCOPED_TRACE(item.what);
    // Every case starts from a fresh copy, so only its own fault is present.
    fs::remove_all(root / "lang");
    fs::copy(fs::path(PLOVANTIX_TEST_CONTENT) / "lang", root / "lang", fs::copy_options::recursive);
    if (item.spoil) {
      Json json = Read(item.file);
      item.spoil(json);
      Write(item.file, json.dump());
    } else {
      // Breaks off inside an array, so the parser itself has to refuse it, whichever file it
      // replaces.
      Write(item.file, "{ \"texts\": { \"menuOn\": [\"On\", ");
    }
    std::string error;
    // An amount of 999 differs from the one in the tables, so a load that replaced the texts
    // before finding the fault would show up in menuNoteInvite below.
    EXPECT_FALSE(AllLanguages::Load(root.string(), 999, &error));
    // Looks for pieces only: the message must name the file or entry and the fault, but the
    // wording around them is free.
    for (const std::string& piece : item.expected) EXPECT_NE(error.find(piece), std::string::npos) << error;
    EXPECT_EQ(AllLanguages::menuOn[RU], before);
    EXPECT_EQ(AllLanguages::menuNoteInvite[EN], inviteBefore);
    // The flag pictures must survive a refusal too, including the cases that spoil flags.json.
    ASSERT_EQ(AllLanguages::listIconLang.size(), 11u);
  }
  // The untouched copy loads: the cases above failed for their own fault only.
  fs::remove_all(root / "lang");
  fs::copy(fs::path(PLOVANTIX_TEST_CONTENT) / "lang", root / "lang", fs::copy_options::recursive);
  std::string error;
  EXPECT_TRUE(AllLanguages::Load(root.string(), 300, &error)) << error;
}

TEST(AllLanguagesMissing, AMissingFolderIsRefused) {
  // Taken before the call because this test has no fixture: it holds whether the tables were
  // loaded earlier or are still empty.
  const std::vector<std::string> before = AllLanguages::listLangShort;
  std::string error;
  EXPECT_FALSE(AllLanguages::Load("/nonexistent-plovantix-content", 300, &error));
  // The message must give the full path of the file that could not be read, which here is
  // languages.json.
  EXPECT_NE(error.find("/nonexistent-plovantix-content/lang/languages.json"), std::string::npos) << error;
  EXPECT_EQ(AllLanguages::listLangShort, before);
}

}  // namespace
}  // namespace meta::test
