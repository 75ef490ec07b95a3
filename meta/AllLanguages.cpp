/*
 * Reads the game's languages, translated texts and flag pictures from three JSON files and hands
 * them out by language index. Load runs the three readers in a fixed order, because texts and
 * flags are matched against the language codes read first. Each reader fills only a Staged object,
 * and Load moves that into the static fields once all three have succeeded, so a failed load
 * leaves the previous content in place. A language's position in languages.json is its index in
 * the per-language lists, and Pick turns such an index into a text.
 */
#include "meta/AllLanguages.h"

#include "meta/FlagPainter.h"
#include "platform/data/Json.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>

namespace meta {
namespace {

using TextList = AllLanguages::TextList;
using TextListList = AllLanguages::TextListList;
using platform::data::Json;

// Ties a name in the JSON to the static field it fills. A new text list needs a row in kTextLists
// and an entry in texts.json together: ReadTexts refuses a row without an entry as missing and an
// entry without a row as unknown.
struct NamedList {
  const char* name;
  TextList* field;
};

// Like NamedList, for a field with two levels: the outer index picks the catalogue item and the
// inner one the language, so heroInfoHero[6] holds the translations for the seventh item.
struct NamedListList {
  const char* name;
  TextListList* field;
  std::size_t entries;  // catalogue size the game's pages index into
};

// Every text list the game reads, under the name it has in texts.json.
const NamedList kTextLists[] = {
    {"menuWaitMoment", &AllLanguages::menuWaitMoment},
    {"menuTapToPlay", &AllLanguages::menuTapToPlay},
    {"menuGetFree", &AllLanguages::menuGetFree},
    {"menuOn", &AllLanguages::menuOn},
    {"menuOff", &AllLanguages::menuOff},
    {"menuLow", &AllLanguages::menuLow},
    {"menuMedium", &AllLanguages::menuMedium},
    {"menuHigh", &AllLanguages::menuHigh},
    {"menuFriend", &AllLanguages::menuFriend},
    {"menuCountry", &AllLanguages::menuCountry},
    {"menuApply", &AllLanguages::menuApply},
    {"menuCancel", &AllLanguages::menuCancel},
    {"menuUpVideo", &AllLanguages::menuUpVideo},
    {"menuMissions", &AllLanguages::menuMissions},
    {"menuChallenge", &AllLanguages::menuChallenge},
    {"menuTitleMissions", &AllLanguages::menuTitleMissions},
    {"menuTitleChallenge", &AllLanguages::menuTitleChallenge},
    {"menuNoMissions", &AllLanguages::menuNoMissions},
    {"menuNoChallenge", &AllLanguages::menuNoChallenge},
    {"menuNoteMissions", &AllLanguages::menuNoteMissions},
    {"menuNoteChallenge", &AllLanguages::menuNoteChallenge},
    {"menuTopRun", &AllLanguages::menuTopRun},
    {"menuHero", &AllLanguages::menuHero},
    {"menuShop", &AllLanguages::menuShop},
    {"menuOnline", &AllLanguages::menuOnline},
    {"menuPlay", &AllLanguages::menuPlay},
    {"menuGetHoverboard", &AllLanguages::menuGetHoverboard},
    {"menuGetKeys", &AllLanguages::menuGetKeys},
    {"menuShare", &AllLanguages::menuShare},
    {"menuButtonShare", &AllLanguages::menuButtonShare},
    {"menuNoteShare", &AllLanguages::menuNoteShare},
    {"menuInvite", &AllLanguages::menuInvite},
    {"menuButtonInvite", &AllLanguages::menuButtonInvite},
    {"menuNoteInvite", &AllLanguages::menuNoteInvite},
    {"menuFindOpponents", &AllLanguages::menuFindOpponents},
    {"menuRate", &AllLanguages::menuRate},
    {"menuButtonRate", &AllLanguages::menuButtonRate},
    {"menuNoteRate", &AllLanguages::menuNoteRate},
    {"menuNoteHoverboard", &AllLanguages::menuNoteHoverboard},
    {"menuNoteKeys", &AllLanguages::menuNoteKeys},
    {"menuPleaseWait", &AllLanguages::menuPleaseWait},
    {"menuClickView", &AllLanguages::menuClickView},
    {"menuNoVideo", &AllLanguages::menuNoVideo},
    {"menuSetting", &AllLanguages::menuSetting},
    {"menuLanguage", &AllLanguages::menuLanguage},
    {"menuBGMusic", &AllLanguages::menuBGMusic},
    {"menuActionSound", &AllLanguages::menuActionSound},
    {"menuLevelEffect", &AllLanguages::menuLevelEffect},
    {"menuSkyEffect", &AllLanguages::menuSkyEffect},
    {"menuSensitivity", &AllLanguages::menuSensitivity},
    {"menuSpeedJump", &AllLanguages::menuSpeedJump},
    {"menuCompititor", &AllLanguages::menuCompititor},
    {"menuCurvedWorld", &AllLanguages::menuCurvedWorld},
    {"menuAllowLocation", &AllLanguages::menuAllowLocation},
    {"menuPrivacyPolicy", &AllLanguages::menuPrivacyPolicy},
    {"menuQuitGame", &AllLanguages::menuQuitGame},
    {"menuInforDetail", &AllLanguages::menuInforDetail},
    {"menuInforStart", &AllLanguages::menuInforStart},
    {"menuInforEnd", &AllLanguages::menuInforEnd},
    {"menuMessageInvite", &AllLanguages::menuMessageInvite},
    {"menuTitleInvite", &AllLanguages::menuTitleInvite},
    {"playBonus", &AllLanguages::playBonus},
    {"playRoad", &AllLanguages::playRoad},
    {"playWinTop", &AllLanguages::playWinTop},
    {"playLoseTop", &AllLanguages::playLoseTop},
    {"playWinDown", &AllLanguages::playWinDown},
    {"playLoseDown", &AllLanguages::playLoseDown},
    {"playYouWin", &AllLanguages::playYouWin},
    {"playYouLose", &AllLanguages::playYouLose},
    {"playCoins", &AllLanguages::playCoins},
    {"playWinXTimes", &AllLanguages::playWinXTimes},
    {"playBonusTitle", &AllLanguages::playBonusTitle},
    {"playBonusButton", &AllLanguages::playBonusButton},
    {"playBonusContent", &AllLanguages::playBonusContent},
    {"playHighScore", &AllLanguages::playHighScore},
    {"playSwipeLeft", &AllLanguages::playSwipeLeft},
    {"playSwipeRight", &AllLanguages::playSwipeRight},
    {"playSwipeUp", &AllLanguages::playSwipeUp},
    {"playSwipeDown", &AllLanguages::playSwipeDown},
    {"playUseHoverboard", &AllLanguages::playUseHoverboard},
    {"playUseHoverbike", &AllLanguages::playUseHoverbike},
    {"playBeginMove", &AllLanguages::playBeginMove},
    {"playSaveMe", &AllLanguages::playSaveMe},
    {"playSetting", &AllLanguages::playSetting},
    {"playGoHome", &AllLanguages::playGoHome},
    {"playStartIn", &AllLanguages::playStartIn},
    {"playKeyNeed", &AllLanguages::playKeyNeed},
    {"heroCharacters", &AllLanguages::heroCharacters},
    {"heroHoverboard", &AllLanguages::heroHoverboard},
    {"heroNotEnough", &AllLanguages::heroNotEnough},
    {"heroSelected", &AllLanguages::heroSelected},
    {"heroUnlocked", &AllLanguages::heroUnlocked},
    {"topScore", &AllLanguages::topScore},
    {"topNoName", &AllLanguages::topNoName},
    {"topDoubleCoin", &AllLanguages::topDoubleCoin},
    {"topLoading", &AllLanguages::topLoading},
    {"topTopFriend", &AllLanguages::topTopFriend},
    {"topTopCountry", &AllLanguages::topTopCountry},
    {"topTopWorld", &AllLanguages::topTopWorld},
    {"topTopMultiplayer", &AllLanguages::topTopMultiplayer},
    {"topLoginFacebook", &AllLanguages::topLoginFacebook},
    {"topNoteGetStart", &AllLanguages::topNoteGetStart},
    {"topNoteGetEnd", &AllLanguages::topNoteGetEnd},
    {"topNoContent", &AllLanguages::topNoContent},
    {"shopButtonBuy", &AllLanguages::shopButtonBuy},
    {"shopBuyItem", &AllLanguages::shopBuyItem},
    {"shopUpgrades", &AllLanguages::shopUpgrades},
    {"shopBuyCoin", &AllLanguages::shopBuyCoin},
    {"shopBuyKey", &AllLanguages::shopBuyKey},
    {"shopSingleUse", &AllLanguages::shopSingleUse},
    {"shopTotal", &AllLanguages::shopTotal},
    {"shopUseRight", &AllLanguages::shopUseRight},
    {"shopNotEnough", &AllLanguages::shopNotEnough},
    {"shopMaxLevel", &AllLanguages::shopMaxLevel},
    {"shopMaxNumber", &AllLanguages::shopMaxNumber},
    {"shopStartPurchase", &AllLanguages::shopStartPurchase},
    {"shopEndCoinPurchase", &AllLanguages::shopEndCoinPurchase},
    {"shopEndKeysPurchase", &AllLanguages::shopEndKeysPurchase},
    {"shopHoverboard", &AllLanguages::shopHoverboard},
    {"shopChestBox", &AllLanguages::shopChestBox},
    {"shopHeadStart", &AllLanguages::shopHeadStart},
    {"shopScoreBooster", &AllLanguages::shopScoreBooster},
    {"shopJetpack", &AllLanguages::shopJetpack},
    {"shopSneaker", &AllLanguages::shopSneaker},
    {"shopCoinMagnet", &AllLanguages::shopCoinMagnet},
    {"shop2xMultiplier", &AllLanguages::shop2xMultiplier},
    {"shopHoverbike", &AllLanguages::shopHoverbike},
    {"shopDetailUpgrades", &AllLanguages::shopDetailUpgrades},
    {"shopDetailHoverboard", &AllLanguages::shopDetailHoverboard},
    {"shopDetailChestbox", &AllLanguages::shopDetailChestbox},
    {"shopDetailHeadstart", &AllLanguages::shopDetailHeadstart},
    {"shopDetailScoreBooster", &AllLanguages::shopDetailScoreBooster},
    {"shopNotOnSale", &AllLanguages::shopNotOnSale},
    {"otherNewHighScore", &AllLanguages::otherNewHighScore},
    {"otherTapContinue", &AllLanguages::otherTapContinue},
    {"otherTapOpen", &AllLanguages::otherTapOpen},
    {"adSponsored", &AllLanguages::adSponsored},
    {"adRewardIn", &AllLanguages::adRewardIn},
    {"adRewardEarned", &AllLanguages::adRewardEarned},
    {"adCloseIn", &AllLanguages::adCloseIn},
    {"roomTitle", &AllLanguages::roomTitle},
    {"roomNamePlay", &AllLanguages::roomNamePlay},
    {"roomNameRoom", &AllLanguages::roomNameRoom},
    {"roomCreate", &AllLanguages::roomCreate},
    {"roomJoinRandom", &AllLanguages::roomJoinRandom},
    {"roomNameExists", &AllLanguages::roomNameExists},
    {"roomNoRoomFound", &AllLanguages::roomNoRoomFound},
    {"roomRaceStarted", &AllLanguages::roomRaceStarted},
    {"roomKicked", &AllLanguages::roomKicked},
    {"roomCompetitor", &AllLanguages::roomCompetitor},
    {"roomKick", &AllLanguages::roomKick},
    {"roomStart", &AllLanguages::roomStart},
    {"notifiTitle", &AllLanguages::notifiTitle},
    {"notifiContent", &AllLanguages::notifiContent},
};

// The counts are exact, not minimums: with 7 for heroInfoHero, a file holding 6 or 8 entries fails
// the load. Adding a catalogue item means changing the count here and the file in step.
const NamedListList kListLists[] = {
    {"heroInfoHero", &AllLanguages::heroInfoHero, 7},
    {"heroInfoHoverboard", &AllLanguages::heroInfoHoverboard, 10},
    {"shopPackage", &AllLanguages::shopPackage, 3},
    {"otherNameItemBonus", &AllLanguages::otherNameItemBonus, 5},
    {"otherInfoItemBonus", &AllLanguages::otherInfoItemBonus, 5},
};

constexpr std::size_t kLanguages = AllLanguages::kLanguageCount;
constexpr int kFlagScale = 4;  // pixels per grid unit: a 30 x 20 grid becomes a 120 x 80 picture

// Everything Load reads, kept aside until all three files have passed their checks.
struct Staged {
  std::string gameName;
  // From here to flags, the lists hold one element per language, so the same index reaches the
  // same language in each.
  TextList names, shorts;
  std::vector<bool> support;
  std::vector<AllLanguages::FontFace> fontsA, fontsB;
  std::vector<AllLanguages::Picture> flags;
  std::vector<TextList> texts;      // in the order of kTextLists
  std::vector<TextListList> lists;  // in the order of kListLists
};

// The member `key` of `object` without copying it; a null value when `object` is no object or lacks it.
const Json& Member(const Json& object, const char* key) {
  // Static, so the returned reference stays valid after the call. A reference to a found member
  // points into the object passed in, which has to outlive it; the readers keep their root until
  // they return.
  static const Json kNull;
  // A non-object gives null as well, so callers can chain lookups and leave the refusal to their
  // own type check on the result.
  if (!object.is_object()) return kNull;
  const auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

// Fills `error` with "file: problem" and returns false, so a check reads `return Fail(...)`.
bool Fail(std::string* error, const std::string& file, const std::string& problem) {
  // A caller that does not want the message may pass null.
  if (error != nullptr) *error = file + ": " + problem;
  return false;
}

// Checks that every "<color=...>" is closed by a "</color>" in order and that nothing is closed twice.
bool ColourTagsBalanced(const std::string& text, std::string* problem) {
  static constexpr std::string_view kOpen = "<color=";
  static constexpr std::string_view kClose = "</color>";
  // Tracks nesting, not just totals: a closing tag followed by an opening one has equal totals,
  // yet is refused at once because depth drops to -1. An opening tag, a word and a closing tag go
  // to 1 and back to 0.
  int depth = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, kOpen.size(), kOpen) == 0) {
      const std::size_t end = text.find('>', i);
      // The second test catches an empty colour: for a tag at position 0, the closing bracket
      // would then stand at 7, directly after the seven characters of kOpen.
      if (end == std::string::npos || end == i + kOpen.size()) {
        *problem = "a \"<color=\" tag without a colour and \">\"";
        return false;
      }
      ++depth;
      i = end + 1;
    } else if (text.compare(i, kClose.size(), kClose) == 0) {
      if (--depth < 0) {
        *problem = "a \"</color>\" without an opening tag";
        return false;
      }
      i += kClose.size();
    } else {
      ++i;
    }
  }
  if (depth != 0) {
    *problem = "an unclosed \"<color=...>\" tag";
    return false;
  }
  return true;
}

// Checks that every "{...}" token in `text` is one the loader knows how to fill.
bool PlaceholdersKnown(const std::string& text, std::string* problem) {
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    // Without a closing brace the token is the rest of the text, so the message still shows where
    // the brace stands. For "{abc} x", open 0 and close 4 give a length of 5, which is "{abc}".
    const std::string token = text.substr(open, close == std::string::npos ? std::string::npos : close - open + 1);
    if (token != AllLanguages::kInviteCoinsToken) {
      *problem = "unknown placeholder \"" + token + "\"";
      return false;
    }
  }
  return true;
}

// The search continues behind the inserted value, so a value that contained the token would not be
// replaced again and the loop still ends.
void ReplaceAll(std::string* text, std::string_view token, const std::string& value) {
  for (std::size_t at = text->find(token); at != std::string::npos; at = text->find(token, at + value.size())) {
    text->replace(at, token.size(), value);
  }
}

// Reads one list of eleven texts; `where` names it in messages ("list 'menuOn'").
bool ReadTextList(const Json& value, const std::string& where, const std::string& invite, TextList* out,
                  std::string* problem) {
  if (!value.is_array()) {
    *problem = where + ": not a list of texts";
    return false;
  }
  // A shorter list would make Pick fall back to entry 0 for the last languages without notice, so
  // the count has to match exactly.
  if (value.size() != kLanguages) {
    *problem = where + ": has " + std::to_string(value.size()) + " entries, expected " + std::to_string(kLanguages);
    return false;
  }
  // Collected locally and moved to out only at the end, so out is unchanged after a failure.
  TextList texts;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::string entry = where + " entry " + std::to_string(i);
    if (!value[i].is_string()) {
      *problem = entry + ": not a text";
      return false;
    }
    std::string text = value[i].get<std::string>();
    std::string detail;
    if (text.empty()) {
      *problem = entry + ": empty text";
      return false;
    }
    // Checked before the replacement, since afterwards the token is gone and only its value is
    // left. The first check to fail stops the condition, so detail holds that check's message.
    if (!ColourTagsBalanced(text, &detail) || !PlaceholdersKnown(text, &detail)) {
      *problem = entry + ": " + detail;
      return false;
    }
    // A bonus of 200 puts "200" wherever the token stands; a text without the token stays as it
    // is.
    ReplaceAll(&text, AllLanguages::kInviteCoinsToken, invite);
    texts.push_back(std::move(text));
  }
  *out = std::move(texts);
  return true;
}

// Returns false without a message, as ReadLanguages reports one text for both fonts. A missing
// font entry arrives here as null, both lookups then give null, and it fails at the path check.
bool ReadFont(const Json& value, AllLanguages::FontFace* out) {
  const Json& path = Member(value, "path");
  const Json& face = Member(value, "face");  // optional, 0 when absent
  if (!path.is_string() || path.get_ref<const std::string&>().empty()) return false;
  constexpr std::int64_t kMaxFace = 255;  // collections hold a handful of faces
  // The range is compared in 64 bits before the narrowing to int below, so a huge number is
  // refused instead of being cut to a plausible index: 4294967297 would otherwise become 1.
  if (!face.is_null() && (!face.is_number_integer() || face.get<std::int64_t>() < 0 ||
                          face.get<std::int64_t>() > kMaxFace)) {
    return false;
  }
  out->path = path.get<std::string>();
  out->faceIndex = face.is_null() ? 0 : face.get<int>();
  return true;
}

// Fills the name, code, support and font lists in file order, which fixes the language index that
// texts and flags have to follow. After a failure staged may be partly filled; Load then discards
// it.
bool ReadLanguages(const std::string& path, Staged* staged, std::string* error) {
  std::string problem;
  const std::optional<Json> root = platform::data::ReadJsonFile(path, &problem);
  if (!root) return Fail(error, path, problem);
  const Json& gameName = Member(*root, "gameName");
  if (!gameName.is_string() || gameName.get_ref<const std::string&>().empty()) {
    return Fail(error, path, "no \"gameName\" text");
  }
  staged->gameName = gameName.get<std::string>();
  const Json& languages = Member(*root, "languages");
  if (!languages.is_array() || languages.size() != kLanguages) {
    return Fail(error, path, "\"languages\" must list " + std::to_string(kLanguages) + " languages");
  }
  std::set<std::string> seen;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const Json& language = languages[i];
    const std::string where = "language " + std::to_string(i);
    if (!language.is_object()) return Fail(error, path, where + ": not an object");
    const Json& name = Member(language, "name");
    const Json& code = Member(language, "short");
    const Json& support = Member(language, "support");
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
      return Fail(error, path, where + ": no \"name\"");
    }
    // The insert stands last so that only a string of two bytes is entered. For a repeat its
    // second is false, so another "EN" is refused; IndexOfShort could only ever find the first of
    // the two.
    if (!code.is_string() || code.get_ref<const std::string&>().size() != 2 ||
        !seen.insert(code.get<std::string>()).second) {
      return Fail(error, path, where + ": \"short\" must be a two-letter code used once");
    }
    // The size test counts bytes, so a single accented letter of two bytes would pass it; this
    // loop refuses that, and lower case too.
    for (const char c : code.get_ref<const std::string&>()) {
      if (c < 'A' || c > 'Z') return Fail(error, path, where + ": \"short\" must be two capital letters");
    }
    if (!support.is_boolean()) return Fail(error, path, where + ": \"support\" must be true or false");
    AllLanguages::FontFace fontA, fontB;
    if (!ReadFont(Member(language, "fontA"), &fontA) || !ReadFont(Member(language, "fontB"), &fontB)) {
      return Fail(error, path, where + ": \"fontA\" and \"fontB\" need a \"path\" and a face index from 0 to 255");
    }
    // Reached only when the whole entry is valid, so the five lists gain one element each and keep
    // equal lengths.
    staged->names.push_back(name.get<std::string>());
    staged->shorts.push_back(code.get<std::string>());
    staged->support.push_back(support.get<bool>());
    staged->fontsA.push_back(std::move(fontA));
    staged->fontsB.push_back(std::move(fontB));
  }
  return true;
}

// Needs the codes that ReadLanguages put in staged. It appends texts and lists in the order of the
// two tables, not of the file, because Load pairs them with the fields by position.
bool ReadTexts(const std::string& path, int coinBonusInvite, Staged* staged, std::string* error) {
  std::string problem;
  const std::optional<Json> root = platform::data::ReadJsonFile(path, &problem);
  if (!root) return Fail(error, path, problem);
  if (!root->is_object()) return Fail(error, path, "not a JSON object");
  const Json& order = Member(*root, "languageOrder");
  if (!order.is_array() || order.size() != staged->shorts.size()) {
    return Fail(error, path, "\"languageOrder\" must list the " + std::to_string(kLanguages) + " language codes");
  }
  // Makes sure both files count languages alike. If languages.json starts with EN, FR and this
  // list with FR, EN, entry 0 fails; without the check the texts would load under the wrong
  // language.
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (!order[i].is_string() || order[i].get_ref<const std::string&>() != staged->shorts[i]) {
      return Fail(error, path, "\"languageOrder\" entry " + std::to_string(i) + " is not \"" + staged->shorts[i] +
                                   "\" as in languages.json");
    }
  }
  const std::string invite = std::to_string(coinBonusInvite);

  const Json& texts = Member(*root, "texts");
  if (!texts.is_object()) return Fail(error, path, "no \"texts\" object");
  std::set<std::string> known;
  for (const NamedList& list : kTextLists) {
    known.insert(list.name);
    const std::string where = std::string("list '") + list.name + "'";
    if (!texts.contains(list.name)) return Fail(error, path, where + ": missing");
    TextList values;
    if (!ReadTextList(texts[list.name], where, invite, &values, &problem)) return Fail(error, path, problem);
    staged->texts.push_back(std::move(values));
  }
  // The loop above looked up each table name in the file; this one looks for names in the file
  // that the table lacks, such as a misspelt key, which would otherwise be ignored silently.
  for (const auto& item : texts.items()) {
    if (known.count(item.key()) == 0) return Fail(error, path, "list '" + item.key() + "': unknown list");
  }

  const Json& lists = Member(*root, "lists");
  if (!lists.is_object()) return Fail(error, path, "no \"lists\" object");
  // Emptied so that the name of a plain text list placed under "lists" counts as unknown there.
  known.clear();
  for (const NamedListList& list : kListLists) {
    known.insert(list.name);
    const std::string where = std::string("list '") + list.name + "'";
    if (!lists.contains(list.name)) return Fail(error, path, where + ": missing");
    const Json& value = lists[list.name];
    if (!value.is_array() || value.size() != list.entries) {
      return Fail(error, path, where + ": must hold " + std::to_string(list.entries) + " lists of texts");
    }
    TextListList entries;
    for (std::size_t i = 0; i < value.size(); ++i) {
      TextList values;
      // Leads to messages such as "list 'shopPackage'[2] entry 0: empty text".
      const std::string entry = where + "[" + std::to_string(i) + "]";
      if (!ReadTextList(value[i], entry, invite, &values, &problem)) return Fail(error, path, problem);
      entries.push_back(std::move(values));
    }
    staged->lists.push_back(std::move(entries));
  }
  for (const auto& item : lists.items()) {
    if (known.count(item.key()) == 0) return Fail(error, path, "list '" + item.key() + "': unknown list");
  }
  return true;
}

// Paints one picture for each code in staged, in that order, so flag i belongs to language i
// whatever the order in the file. Flags in the file whose code has no language are passed over,
// unlike unknown text lists.
bool ReadFlags(const std::string& path, Staged* staged, std::string* error) {
  std::string problem;
  const std::optional<Json> root = platform::data::ReadJsonFile(path, &problem);
  if (!root) return Fail(error, path, problem);
  if (!root->is_object()) return Fail(error, path, "not a JSON object");
  const Json& gridValue = Member(*root, "grid");
  if (!gridValue.is_array() || gridValue.size() != 2 || !gridValue[0].is_number_integer() ||
      !gridValue[1].is_number_integer()) {
    return Fail(error, path, "\"grid\" must be [width, height]");
  }
  // Whole numbers beyond an int are refused here; the painter checks the picture's size.
  const auto width = platform::data::CheckedToInt<int>(gridValue[0]), height = platform::data::CheckedToInt<int>(gridValue[1]);
  if (!width || !height) return Fail(error, path, "\"grid\": " + gridValue.dump() + " is out of range");
  const int gridWidth = *width, gridHeight = *height;
  const Json& flags = Member(*root, "flags");
  if (!flags.is_object()) return Fail(error, path, "no \"flags\" object");
  for (const std::string& code : staged->shorts) {
    if (!flags.contains(code)) return Fail(error, path, "flag '" + code + "': missing");
    AllLanguages::Picture picture;
    if (!FlagPainter::Paint(flags[code], gridWidth, gridHeight, kFlagScale, &picture, &problem)) {
      return Fail(error, path, "flag '" + code + "': " + problem);
    }
    staged->flags.push_back(std::move(picture));
  }
  return true;
}

}  // namespace

// Stops at the first reader that fails, so error names that file alone. The invite amount is
// written into the texts while they are read, so a changed amount takes another Load to appear.
bool AllLanguages::Load(const std::string& contentDir, int coinBonusInvite, std::string* error) {
  const std::string folder = contentDir + "/lang/";
  Staged staged;
  if (!ReadLanguages(folder + "languages.json", &staged, error) ||
      !ReadTexts(folder + "texts.json", coinBonusInvite, &staged, error) ||
      !ReadFlags(folder + "flags/flags.json", &staged, error)) {
    return false;
  }
  // From here on nothing can be refused. The moves replace the old strings, so a reference got
  // from Pick must not be kept across a successful call.
  gameName = std::move(staged.gameName);
  listLanguage = std::move(staged.names);
  listLangShort = std::move(staged.shorts);
  listSupport = std::move(staged.support);
  listFontLangA = std::move(staged.fontsA);
  listFontLangB = std::move(staged.fontsB);
  listIconLang = std::move(staged.flags);
  // staged.texts[i] belongs to kTextLists[i] because ReadTexts pushed one list per row; skipping a
  // row there would shift the later texts into the wrong fields.
  for (std::size_t i = 0; i < std::size(kTextLists); ++i) *kTextLists[i].field = std::move(staged.texts[i]);
  for (std::size_t i = 0; i < std::size(kListLists); ++i) *kListLists[i].field = std::move(staged.lists[i]);
  return true;
}

// An index out of range still gives a text: with three entries, 2 gives the last one, while 3 and
// -1 give entry 0. So the -1 of IndexOfShort leads to the first language. The result refers into
// the list and lasts only as long as its strings do.
const std::string& AllLanguages::Pick(const std::vector<std::string>& list, int indexLanguage) {
  // Static because the function returns a reference, which would dangle if it named a local
  // string.
  static const std::string kEmpty;
  if (list.empty()) return kEmpty;
  if (indexLanguage < 0 || static_cast<std::size_t>(indexLanguage) >= list.size()) return list[0];
  return list[static_cast<std::size_t>(indexLanguage)];
}

// Compares exactly; since ReadLanguages admits only capitals, "en" finds nothing even where "EN"
// does. Loaded codes are unique, so the first match is the only one.
int AllLanguages::IndexOfShort(std::string_view code) {
  for (std::size_t i = 0; i < listLangShort.size(); ++i) {
    if (listLangShort[i] == code) return static_cast<int>(i);
  }
  return -1;
}

// Lists the loaded texts flat, one name per list: the plain ones first, then the nested ones, such
// as "shopPackage[0]" to "shopPackage[2]". The pointers refer to the static fields, so no texts
// are copied.
std::vector<std::pair<std::string, const AllLanguages::TextList*>> AllLanguages::NamedTextLists() {
  std::vector<std::pair<std::string, const TextList*>> named;
  for (const NamedList& list : kTextLists) named.emplace_back(list.name, list.field);
  for (const NamedListList& list : kListLists) {
    // Goes by the current size, not by list.entries, so a list that is still empty adds nothing
    // instead of being indexed past its end.
    for (std::size_t i = 0; i < list.field->size(); ++i) {
      // This points at an element inside a vector that the next successful Load replaces, so it
      // has to be fetched again after that. Pointers to the plain lists stay good, as those are
      // static objects.
      named.emplace_back(std::string(list.name) + "[" + std::to_string(i) + "]", &(*list.field)[i]);
    }
  }
  return named;
}
}  // namespace meta
