// Loading the profile at start-up and the saving operations of the record.

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "meta/AllLanguages.h"
#include "online/GetCountryPlayer.h"
#include "platform/device/Device.h"
#include "platform/engine/Random.h"
#include "platform/store/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace core {
namespace {
// An empty stored value counts as a missing one, so a field saved as empty text reads back as its
// fallback. Fields for which empty is a real value call SaveLoadData::LoadData directly.
std::string Load(const std::string& key, const std::string& fallback) {
  std::string value = SaveLoadData::LoadData(key, true);
  return value.empty() ? fallback : value;
}
// Passes the same last argument as Load, so a key is written and read in the same mode. Change the
// two together.
void Save(const std::string& key, const std::string& value) { SaveLoadData::SaveData(key, value, true); }
std::string Number(long long value) { return std::to_string(value); }

// An owned-ids list as stored, every piece kept (an empty or missing list is the starter's "001").
// The starter is always owned: a list that lost it (edited, or written by a faulty build) gets it
// back in front, and the pieces that name nothing in the catalogue stay for the next save.
std::vector<std::string> LoadOwnedList(const std::string& key) {
  // Splitting keeps the stored order, and JoinList puts the pieces back in that order on the next
  // save.
  std::vector<std::string> owned = Modules::SplitList(Load(key, "001"));
  // For example, a stored "002;003" becomes "001;002;003", while "002;001" is left as it is
  // because the starter only has to be present, not first.
  if (std::find(owned.begin(), owned.end(), "001") == owned.end()) owned.insert(owned.begin(), "001");
  return owned;
}
}  // namespace

// ---- device ----

std::string Modules::DeviceIdentifier() { return device ? device->UniqueIdentifier() : "device"; }

std::string Modules::DeviceLanguage() { return device ? device->SystemLanguage() : "Unknown"; }

// With no device the result is a default Today. The braces below fill the fields by position, so
// their order must stay year, month, day, hour, minute, second, offset.
Modules::Today Modules::LocalNow() {
  Today t;
  if (device) {
    const platform::device::LocalDateTime now = device->Now();
    t = {now.year, now.month, now.day, now.hour, now.minute, now.second, now.utcOffsetSeconds};
  }
  return t;
}

// ---- encodings ----

std::string Modules::EncodePoint(float value) {
  // Rounded to the nearest whole thousandth; halves go to the even neighbour like every rounding here.
  return Number(static_cast<long long>(platform::engine::RoundHalfEven(static_cast<double>(value) * 1000.0)));
}

// The inverse of EncodePoint: text in whole thousandths becomes a float. The sign is taken off
// before parsing and put back afterwards, so "-1250" is parsed as 1250 and gives -1.25, while
// "1250" gives 1.25.
float Modules::DecodePoint(const std::string& text) {
  if (!text.empty() && text[0] == '-') {
    std::string digits;
    for (char c : text) {
      if (c != '-') digits += c;
    }
    return -static_cast<float>(IntParseFast(digits)) / 1000.0f;
  }
  return static_cast<float>(IntParseFast(text)) / 1000.0f;
}

// The separator is not escaped, so an item that contains ';' would come back from SplitList as two
// pieces. An empty list gives empty text, which Load then treats as missing.
std::string Modules::JoinList(const std::vector<std::string>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ';';
    out += list[i];
  }
  return out;
}

// Returns one piece more than there are separators, so the result holds at least one piece: "a;;b"
// gives "a", "" and "b", and empty text gives a single empty piece. Callers that need a certain
// number of pieces check the size themselves.
std::vector<std::string> Modules::SplitList(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    // The tail after the last separator has just been stored, so the loop ends here. A trailing
    // separator therefore yields a final empty piece.
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return pieces;
}

// ---- loading ----

int Modules::SettingInRange(int value, int lowest, int highest, int fallback) {
  // A value outside the range is replaced by the fallback and not clamped to the nearest limit. A
  // sensitivity of 150 with limits 0 to 100 and fallback 60 becomes 60, not 100. Both limits are
  // themselves accepted.
  return value < lowest || value > highest ? fallback : value;
}

// Fills the shared fields from the store in a fixed order, because later steps use earlier
// results. The device must be set beforehand, since the check key, the language and the date come
// from it. The check key uses the first five characters of the identifier, or all of a shorter
// one, and is set ahead of the first Load. Without a store the fields keep the values they had.
void Modules::LoadDataSave() {
  platform::store::SettingsStore* store = SaveLoadData::Store();
  if (!store) return;
  // 1. The check copies are bound to this device.
  SaveLoadData::khoaBiMat = DeviceIdentifier().substr(0, 5);

  // 2.-6. Totals, the character and board in use, upgrades, owned codes, the login reward.
  totalScore = static_cast<float>(IntParseFast(Load("SaveScore", "100")));
  totalCoin = IntParseFast(Load("SaveCoin", "0"));
  totalKey = IntParseFast(Load("SaveKey", "0"));
  totalSkis = IntParseFast(Load("SaveSkis", "5"));
  totalHeadStart = IntParseFast(Load("SaveHeadStart", "3"));
  totalScoreBooster = IntParseFast(Load("SaveScoreBooster", "0"));
  // The codes in use are taken as stored and are not compared with the owned lists read below. A
  // character code without a template is dealt with when the character is built.
  codeHeroUse = Load("SaveBodyHero", "001");
  codeSkisUse = Load("SaveSkisHero", "001");
  levelUpgradeRocket = IntParseFast(Load("SaveLevelRocket", "0"));
  levelUpgradePower = IntParseFast(Load("SaveLevelPower", "0"));
  levelUpgradeMagnet = IntParseFast(Load("SaveLevelMagnet", "0"));
  levelUpgradeXPoint = IntParseFast(Load("SaveLevelXPoint", "0"));
  levelUpgradeCable = IntParseFast(Load("SaveLevelCable", "0"));
  levelUpgradeSkis = IntParseFast(Load("SaveLevelSkis", "0"));
  listHeroUnlock = LoadOwnedList("SaveHeroUnlock");
  listSkisUnlock = LoadOwnedList("SaveSkisUnlock");
  bonusFacebook = Load("SaveBonusFacebook", "No");

  // 7. Settings, read before the language: adopting the device's language stores every setting.
  volumeBackground = SettingInRange(IntParseFast(Load("SaveSetVolumeBG", "1")), 0, 1, 1);
  volumeAction = SettingInRange(IntParseFast(Load("SaveSetVolumeAT", "1")), 0, 1, 1);
  reducedEffect = SettingInRange(IntParseFast(Load("SaveReducedEffect", "0")), 0, 2, 0);
  valueSensitivity = SettingInRange(IntParseFast(Load("SaveSensitivity", "60")), 0, 100, 60);
  countryEnemy = SettingInRange(IntParseFast(Load("SaveCountryEnemy", "1")), 0, 1, 1);
  curvedWorld = SettingInRange(IntParseFast(Load("SaveCurvedWorld", "1")), 0, 1, 1);
  // Goes through its own reader, because this setting is accepted both as text and as an integer.
  allowLocation = StoredAllowLocation();
  clickRate = IntParseFast(Load("SaveRateGame", "0"));
  // This value may not last: step 13 puts it back to 5000 and saves it when the stored day is not
  // today.
  coinMaxInvite = IntParseFast(Load("SaveCheckInviteFB", "5000"));

  // 8. Language: the device's own on the first start that can match it, else the stored choice.
  autoCheckLang = IntParseFast(Load("SaveCheckLanguage", "1"));
  bool adopted = false;
  // The flag stays 1 until a device language is matched, so a start that finds no supported match
  // uses the stored choice and the next start tries again.
  if (autoCheckLang == 1) {
    const std::string code = online::GetCountryPlayer::ToCountryCode(DeviceLanguage());
    const int index = meta::AllLanguages::IndexOfShort(code);
    // A negative index means the code is unknown. The upper check keeps the lookup inside
    // listSupport, and a language that is listed but not supported is not adopted.
    if (index >= 0 && index < static_cast<int>(meta::AllLanguages::listSupport.size()) && meta::AllLanguages::listSupport[index]) {
      indexLanguage = index;
      autoCheckLang = 0;
      // Saved together with the settings, so the next start takes the language from
      // "SaveSetLanguage" and no longer follows the device.
      SaveCheckLanguage();
      SaveSettingValue();
      adopted = true;
    }
  }
  if (!adopted) {
    // An unknown stored code falls to index 0. A known but unsupported one leaves indexLanguage as
    // it was before the load.
    const int index = meta::AllLanguages::IndexOfShort(Load("SaveSetLanguage", "EN"));
    const int chosen = index < 0 ? 0 : index;
    if (chosen < static_cast<int>(meta::AllLanguages::listSupport.size()) && meta::AllLanguages::listSupport[chosen]) {
      indexLanguage = chosen;
    }
  }
  if (indexLanguage < 0) indexLanguage = 0;

  // 9. The player's name until a social login gives a real one.
  if (fbName == "Null" && !meta::AllLanguages::topNoName.empty()) fbName = meta::AllLanguages::Pick(meta::AllLanguages::topNoName, indexLanguage);

  // 10. A resume point saved by another save format is dropped (the ground height stays).
  if (store->GetInt("SaveVersionCode", 0) != versionCode) {
    store->SetInt("SaveVersionCode", versionCode);
    store->Flush();
    // These deletions must come before step 11, which then reads type 0, run 0, point 0 and an
    // empty list, so the track begins afresh.
    SaveLoadData::DeleteVar("SaveIndexTypeTerrain");
    SaveLoadData::DeleteVar("SaveIndexRunTerrain");
    SaveLoadData::DeleteVar("SavePointRunTerrain");
    SaveLoadData::DeleteVar("SaveCodeRunTerrain");
  }

  // 11. The track's resume point.
  indexTypeTerrain = IntParseFast(Load("SaveIndexTypeTerrain", "0"));
  indexRunTerrain = IntParseFast(Load("SaveIndexRunTerrain", "0"));
  pointRunTerrain = DecodePoint(Load("SavePointRunTerrain", "0"));
  pointHeroTerrain = DecodePoint(Load("SavePointHeroTerrain", "0"));
  // Read without a fallback, since an empty list is the proper value when no resume point exists.
  listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);

  // 12. The first-run guide.
  gameGuide = Load("SaveGameGuide", "YES");

  // 13. A new calendar day brings new missions and refills the invite coins.
  const Today today = LocalNow();
  const auto oldDay = SplitList(Load("SaveOldDay", "1;1;2000"));
  // The size is tested first, so a damaged record with fewer than three pieces counts as another
  // day and is not indexed past its end. With "14;3;2024" stored, only 14 March 2024 matches. The
  // test is for equality, so a clock set back to an earlier date also brings a new day.
  const bool sameDay = oldDay.size() >= 3 && IntParseFast(oldDay[0]) == today.day &&
                       IntParseFast(oldDay[1]) == today.month && IntParseFast(oldDay[2]) == today.year;
  if (sameDay) {
    newMissions = false;
    newChallenge = false;
  } else {
    newMissions = true;
    newChallenge = true;
    // Written as day, month, year, the order in which the pieces are compared above.
    Save("SaveOldDay", Number(today.day) + ";" + Number(today.month) + ";" + Number(today.year));
    coinMaxInvite = 5000;
    SaveCheckInviteFB();
  }

  // 14. Missions and challenges in use and last finished.
  dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
  dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
  dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
  dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);

  // 15. Online names are never empty; generated ones are not saved here.
  auto withoutSpaces = [](std::string s) {
    // Removes the space character only. A name made up of nothing but spaces becomes empty and so
    // gets a generated one.
    std::erase(s, ' ');
    return s;
  };
  namePlayOnline = withoutSpaces(SaveLoadData::LoadData("NetworkNamePlay", true));
  if (namePlayOnline.empty()) namePlayOnline = "Play" + Number(platform::engine::Random::RangeInt(0, 1000));
  nameRoomOnline = withoutSpaces(SaveLoadData::LoadData("NetworkNameRoom", true));
  if (nameRoomOnline.empty()) nameRoomOnline = "Room" + Number(platform::engine::Random::RangeInt(0, 1000));

  // 16. The online bonus record.
  const auto bonus = SplitList(Load("SaveBonusWinFirst", "0;0;0"));
  // Pieces that are missing count as 0, so a stored "1;4" gives bonusFirst 1, bonusWin 4 and
  // totalWin 0.
  bonusFirst = bonus.size() > 0 ? IntParseFast(bonus[0]) : 0;
  bonusWin = bonus.size() > 1 ? IntParseFast(bonus[1]) : 0;
  totalWin = bonus.size() > 2 ? IntParseFast(bonus[2]) : 0;
}

// ---- saving ----

void Modules::SaveScore() { Save("SaveScore", Number(platform::engine::RoundToInt(totalScore))); }
// The setters from here on use the same key names as LoadDataSave. A key renamed on one side only
// would make the next start fall back to the default.
void Modules::SaveCoin() { Save("SaveCoin", Number(totalCoin)); }
void Modules::SaveKey() { Save("SaveKey", Number(totalKey)); }
void Modules::SaveSkis() { Save("SaveSkis", Number(totalSkis)); }
void Modules::SaveHeadStart() { Save("SaveHeadStart", Number(totalHeadStart)); }
void Modules::SaveScoreBooster() { Save("SaveScoreBooster", Number(totalScoreBooster)); }
void Modules::SaveBodyHero() { Save("SaveBodyHero", codeHeroUse); }
void Modules::SaveSkisHero() { Save("SaveSkisHero", codeSkisUse); }
void Modules::SaveLevelRocket() { Save("SaveLevelRocket", Number(levelUpgradeRocket)); }
void Modules::SaveLevelPower() { Save("SaveLevelPower", Number(levelUpgradePower)); }
void Modules::SaveLevelMagnet() { Save("SaveLevelMagnet", Number(levelUpgradeMagnet)); }
void Modules::SaveLevelXPoint() { Save("SaveLevelXPoint", Number(levelUpgradeXPoint)); }
void Modules::SaveLevelCable() { Save("SaveLevelCable", Number(levelUpgradeCable)); }
void Modules::SaveLevelSkis() { Save("SaveLevelSkis", Number(levelUpgradeSkis)); }
void Modules::SaveListHeroUnlock() { Save("SaveHeroUnlock", JoinList(listHeroUnlock)); }
void Modules::SaveListSkisUnlock() { Save("SaveSkisUnlock", JoinList(listSkisUnlock)); }
void Modules::SaveGameGuide() { Save("SaveGameGuide", gameGuide); }
void Modules::SaveBonusFacebook() { Save("SaveBonusFacebook", bonusFacebook); }
void Modules::SaveCheckInviteFB() { Save("SaveCheckInviteFB", Number(coinMaxInvite)); }
void Modules::SaveRateGame() { Save("SaveRateGame", Number(clickRate)); }
void Modules::SaveCheckLanguage() { Save("SaveCheckLanguage", Number(autoCheckLang)); }

// The language is stored as its short code and not as its index, so a reordered language list does
// not change the player's choice. An index outside the list is saved as "EN".
void Modules::SaveSettingValue() {
  const std::string code = indexLanguage >= 0 && indexLanguage < static_cast<int>(meta::AllLanguages::listLangShort.size())
                               ? meta::AllLanguages::listLangShort[indexLanguage]
                               : "EN";
  Save("SaveSetLanguage", code);
  Save("SaveSetVolumeBG", Number(volumeBackground));
  Save("SaveSetVolumeAT", Number(volumeAction));
  Save("SaveReducedEffect", Number(reducedEffect));
  Save("SaveSkyEffect", Number(skyEffect));
  Save("SaveSensitivity", Number(valueSensitivity));
  Save("SaveCountryEnemy", Number(countryEnemy));
  Save("SaveCurvedWorld", Number(curvedWorld));
  Save("AllowLocation", Number(allowLocation));
}

// Reads the store directly and gives 1 for either the text "1" or the integer 1. Everything else,
// a missing store included, gives 0.
int Modules::StoredAllowLocation() {
  const platform::store::SettingsStore* store = SaveLoadData::Store();
  if (!store) return 0;
  return store->GetString("AllowLocation") == "1" || store->GetInt("AllowLocation") == 1 ? 1 : 0;
}

void Modules::SaveDataMissions() { Save("SaveDataMissions", dataMissionsUse); }
void Modules::SaveDataChallenge() { Save("SaveDataChallenge", dataChallengeUse); }
void Modules::SaveDataMissionsOld() { Save("SaveDataMissionsOld", dataMissionsOld); }
void Modules::SaveDataChallengeOld() { Save("SaveDataChallengeOld", dataChallengeOld); }
void Modules::SaveIndexTypeTerrain() { Save("SaveIndexTypeTerrain", Number(indexTypeTerrain)); }
void Modules::SaveIndexRunTerrain() { Save("SaveIndexRunTerrain", Number(indexRunTerrain)); }
// Kept to a thousandth: 12.3456 is stored as "12346" and loads as 12.346.
void Modules::SavePointRunTerrain() { Save("SavePointRunTerrain", EncodePoint(pointRunTerrain)); }
void Modules::SavePointHeroTerrain() { Save("SavePointHeroTerrain", EncodePoint(pointHeroTerrain)); }
void Modules::SaveCodeRunTerrain() { Save("SaveCodeRunTerrain", listCodeTerrain); }
void Modules::SaveNetworkNamePlay() { Save("NetworkNamePlay", namePlayOnline); }
void Modules::SaveNetworkNameRoom() { Save("NetworkNameRoom", nameRoomOnline); }
// The order of the three numbers must match step 16 of LoadDataSave, which tells them apart by
// position alone.
void Modules::SaveBonusWinFirst() {
  Save("SaveBonusWinFirst", Number(bonusFirst) + ";" + Number(bonusWin) + ";" + Number(totalWin));
}

// Stores the local time as seven integers under names built from the prefix, such as firstSave
// followed by "Year". The clock is read once, so all parts belong to the same moment, and a single
// flush follows the last part.
void Modules::SaveNewDateTime(const std::string& firstSave) {
  platform::store::SettingsStore* store = SaveLoadData::Store();
  if (!store) return;
  const Today now = LocalNow();
  store->SetInt(firstSave + "Year", now.year);
  store->SetInt(firstSave + "Month", now.month);
  store->SetInt(firstSave + "Day", now.day);
  store->SetInt(firstSave + "Hour", now.hour);
  store->SetInt(firstSave + "Minute", now.minute);
  store->SetInt(firstSave + "Second", now.second);
  store->SetInt(firstSave + "Offset", now.utcOffsetSeconds);
  store->Flush();
}

// Reads what SaveNewDateTime wrote. Each missing part takes its value from the present moment, so
// a prefix that was never saved reads as now and a caller measuring elapsed time gets about zero.
Modules::DateTime Modules::LoadOldDateTime(const std::string& firstSave) {
  const Today now = LocalNow();
  DateTime t{now.year, now.month, now.day, now.hour, now.minute, now.second, now.utcOffsetSeconds};
  platform::store::SettingsStore* store = SaveLoadData::Store();
  if (!store) return t;
  auto part = [&](const char* suffix, int fallback) {
    // The suffixes must stay the same as those in SaveNewDateTime; a mismatch would silently
    // return the current time's part.
    return static_cast<int>(store->GetInt(firstSave + suffix, fallback));
  };
  return {part("Year", t.year), part("Month", t.month), part("Day", t.day),
          part("Hour", t.hour), part("Minute", t.minute), part("Second", t.second),
          part("Offset", t.utcOffsetSeconds)};
}
}  // namespace core
