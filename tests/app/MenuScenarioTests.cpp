// The menu and its dialogs the way a player reaches them, through the real executable: taps at the
// buttons' screen positions, the back key, and restarts of the game on the same profile. Positions
// are pixels from the bottom-left corner of the 480 x 800 screen, whose centre is the canvas's.

#include "Headless.h"
#include "core/GameIdentity.h"
#include "meta/AllLanguages.h"
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

namespace {

// Screen points of the controls (the canvas centre is at 240, 400).
constexpr const char* kSettingButton = "45 60";
constexpr const char* kRateButton = "135 60";
constexpr const char* kMissionsButton = "75 630";
// From here on the points lie inside dialogs, so a tap on one means something only while its
// dialog is open. The points are kept as "x y" text because a script line takes them as they are,
// straight after the word tap.
constexpr const char* kSettingClose = "428 718";
constexpr const char* kLanguageValue = "370 620";
constexpr const char* kMusicValue = "370 564";
constexpr const char* kSoundsValue = "370 508";
constexpr const char* kEffectsValue = "370 452";
constexpr const char* kCompetitorValue = "370 244";
constexpr const char* kCurvedValue = "370 186";
constexpr const char* kPrivacyButton = "140 68";
constexpr const char* kQuitButton = "340 68";
constexpr const char* kRateRate = "240 330";
constexpr const char* kRateClose = "408 528";
constexpr int kSliderY = 304;  // the sensitivity track runs from x = 70 to x = 410

// The fixture keeps one profile directory for the whole test, so several calls of Start act as
// restarts of one installation: settings, the chosen language and the count of starts carry over.
// A test that needs an untouched installation has to make its own TempDir and call RunPlovantix
// itself.
class MenuScenarioTest : public ::testing::Test {
 protected:
  // The language tables are loaded into the test process as well, because the expected labels are
  // read from them and not written out in the tests. A failed load is fatal here, so the test body
  // does not run against empty lists.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(meta::AllLanguages::Load(PLOVANTIX_TEST_CONTENT, 300, &error)) << error;
    // A browser that notes the addresses it is given.
    browser = dir.File("browser.sh");
    // The script appends, so two openings leave two lines and a test can count them. The stream is
    // a temporary that closes at the end of this statement, which leaves the file complete before
    // the game runs it.
    std::ofstream(browser) << "#!/bin/sh\necho \"$1\" >> " << dir.File("opened.txt") << "\n";
    // A newly written file is not executable, and the game has to be able to run this one as a
    // program.
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
  }
  // One start of the game on this test's profile.
  test::RunResult Start(const std::string& script, std::vector<std::string> extra = {}) {
    // Date, device and language are fixed so that a test does not depend on the machine or the day
    // it runs on. The counter gives every start its own script file (script1.txt, script2.txt and
    // so on), so the earlier ones stay readable beside the profile.
    std::vector<std::string> args = {"--headless", "--profile", dir.File("profile"), "--device-language", "English",
                                     "--device-id", "7c1e0a9b44", "--today", "2026-12-22", "--browser", browser,
                                     "--script", dir.Write("script" + std::to_string(++starts) + ".txt", script)};
    // The extra arguments follow the fixed ones; the missions dialog test uses this to name a
    // service of its own choice.
    args.insert(args.end(), extra.begin(), extra.end());
    return RunPlovantix(args, dir);
  }
  // Gives one entry for each address the browser script has noted, oldest first. While the file
  // does not exist yet the list is empty, and the waiting loops below rely on that.
  std::vector<std::string> Opened() const {
    std::vector<std::string> lines;
    std::ifstream in(dir.File("opened.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // A control counts as shown when its path is among the texts of the dump, so this works only for
  // controls that carry a label.
  static bool Shown(const platform::data::Json& dump, const std::string& path) { return dump["texts"].contains(path); }
  static std::string TextOf(const platform::data::Json& dump, const std::string& path) {
    return dump["texts"].value(path, std::string("<not shown>"));
  }
  static const std::string& In(const std::vector<std::string>& list, int language) {
    return list[static_cast<size_t>(language)];
  }

  TempDir dir{"menu"};
  std::string browser;
  int starts = 0;
};

// Start is not used here because it fixes the device language to English and shares one profile.
// With a new profile for each case no stored language can take precedence, so the labels show what
// the device language alone selects.
TEST_F(MenuScenarioTest, EveryControlOfThisBuildIsLabelledInTheDevicesLanguageAndTheOthersAreHidden) {
  // Pairs the name given on the command line with the position of that language in the
  // AllLanguages lists, for example Japanese with entry 7.
  struct Case {
    const char* device;
    int language;
  };
  for (const Case c : {Case{"English", 0}, Case{"Russian", 1}, Case{"Arabic", 6}, Case{"Japanese", 7}}) {
    SCOPED_TRACE(c.device);
    TempDir fresh{"menu-language"};
    const auto r = RunPlovantix({"--headless", "--profile", fresh.File("profile"), "--device-language", c.device,
                                 "--device-id", "7c1e0a9b44", "--today", "2026-12-22", "--script",
                                 fresh.Write("s.txt", "4 dump menu\n4 quit\n")},
                                fresh);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto& d = *r.Dump("menu");
    const std::string menu = "MainGame/Canvas/MainPage/Menu/";
    EXPECT_EQ(TextOf(d, menu + "TapToPlay"), In(meta::AllLanguages::menuTapToPlay, c.language));
    EXPECT_EQ(TextOf(d, menu + "Missions"), In(meta::AllLanguages::menuMissions, c.language));
    EXPECT_EQ(TextOf(d, menu + "Challenge"), In(meta::AllLanguages::menuChallenge, c.language));
    EXPECT_EQ(TextOf(d, menu + "Rate"), In(meta::AllLanguages::menuButtonRate, c.language));
    EXPECT_EQ(TextOf(d, menu + "Shop"), In(meta::AllLanguages::menuShop, c.language));
    EXPECT_EQ(TextOf(d, menu + "FreeSkis"), In(meta::AllLanguages::menuGetHoverboard, c.language));
    EXPECT_EQ(TextOf(d, menu + "FreeKeys"), In(meta::AllLanguages::menuGetKeys, c.language));
    EXPECT_EQ(TextOf(d, menu + "NoteGetFree"), In(meta::AllLanguages::menuGetFree, c.language));
    // Pages and dialogs of later parts of the game: their buttons wait, hidden, until they exist.
    EXPECT_EQ(TextOf(d, menu + "Hero"), In(meta::AllLanguages::menuHero, c.language));
    EXPECT_EQ(TextOf(d, menu + "Online"), In(meta::AllLanguages::menuOnline, c.language));
    for (const char* waiting : {"Share", "Invite", "ShareVideo"}) {
      EXPECT_FALSE(Shown(d, menu + waiting)) << waiting;
    }
    // The results page's button shows only once that page can start, and then with its label.
    if (Shown(d, menu + "Ranking")) {
      EXPECT_EQ(TextOf(d, menu + "Ranking"), In(meta::AllLanguages::menuTopRun, c.language));
    }
  }
}

TEST_F(MenuScenarioTest, TheBackKeyOpensAndClosesTheSettingsAndAClosedDialogTakesNoTouch) {
  // The effects value changes at every tap that reaches it, so an unchanged reducedEffect after
  // the tap at 5.3 proves that the closed dialog ignored it. The dumps come about half a second
  // after the key or tap they check, and not at the same moment, to let the dialog finish opening
  // or closing.
  const auto r = Start(std::string("4 key escape\n4.5 dump opened\n4.6 key escape\n5.2 dump closed\n") +
                       "5.3 tap " + kEffectsValue + "\n5.6 dump tapped\n"
                       "5.7 tap " + kSettingButton + "\n6.2 dump tappedOpen\n"
                       "6.3 tap " + kSettingClose + "\n6.8 dump tappedClosed\n6.8 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *opened = r.Dump("opened"), *closed = r.Dump("closed"), *tapped = r.Dump("tapped"),
             *tappedOpen = r.Dump("tappedOpen"), *tappedClosed = r.Dump("tappedClosed");
  // Dump gives a null pointer for a label the game did not write, for instance because it ended
  // early. The pointers are therefore checked together before the first is dereferenced, and the
  // game's output is printed to show how far it came.
  ASSERT_TRUE(opened && closed && tapped && tappedOpen && tappedClosed) << r.output;
  EXPECT_TRUE((*opened)["settings"]["shown"].get<bool>());
  EXPECT_EQ(TextOf(*opened, "MainGame/Canvas/Setting/Title"), meta::AllLanguages::menuSetting[0]);
  EXPECT_EQ(TextOf(*opened, "MainGame/Canvas/Setting/ValueBGMusic"), meta::AllLanguages::menuOn[0]);
  EXPECT_FALSE((*closed)["settings"]["shown"].get<bool>());
  // The effects value lies over no menu button (the music value lies over the HERO button).
  EXPECT_EQ((*tapped)["Modules"]["reducedEffect"], (*opened)["Modules"]["reducedEffect"])
      << "the closed dialog's button did not take the tap";
  EXPECT_EQ((*tapped)["pages"], platform::data::Json::array({"MainPage"})) << "nor anything under it";
  EXPECT_TRUE((*tappedOpen)["settings"]["shown"].get<bool>()) << "the cog opens it";
  EXPECT_FALSE((*tappedClosed)["settings"]["shown"].get<bool>()) << "the cross closes it";
  EXPECT_EQ((*tappedClosed)["Modules"]["statusGame"], 0) << "still in the menu";
}

TEST_F(MenuScenarioTest, TheRankingButtonShowsTheResultsPageWithoutARun) {
  // The ranking button mirrors the missions button about the screen's centre line: 75 is 165 left
  // of 240, and 405 is 165 right of it, at the same height of 630.
  const auto r = Start("4 dump menu\n4.1 tap 405 630\n5 dump ranking\n5 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.Dump("menu") && r.Dump("ranking")) << r.output;
  EXPECT_EQ(TextOf(*r.Dump("menu"), "MainGame/Canvas/MainPage/Menu/Ranking"), meta::AllLanguages::menuTopRun[0]);
  const auto& ranking = *r.Dump("ranking");
  // The page list is compared whole, so the test also fails if the menu page stays active beside
  // the results page. The status stays 0 because no run was started on the way.
  EXPECT_EQ(ranking["pages"], platform::data::Json::array({"Achievement"}));
  EXPECT_FALSE(ranking["Modules"]["showScorePlay"].get<bool>());
  EXPECT_EQ(ranking["Modules"]["statusGame"], 0);
  // Without a run the character in use idles on the page's stage, facing the player.
  EXPECT_EQ(ranking["achievement"]["hero"]["model"], "Hero001");
  EXPECT_EQ(ranking["achievement"]["hero"]["clip"], "IdleMenu");
}

TEST_F(MenuScenarioTest, TheBackKeyClosesOnlyTheDialogOnTop) {
  // The settings and the language list are stacked first, so the key pressed at 5 has two dialogs
  // it could close and must take only the upper one. The second press, at 5.6, takes the settings,
  // and the rating dialog is then opened alone for the third.
  const auto r = Start(std::string("4 tap ") + kSettingButton + "\n4.5 tap " + kLanguageValue + "\n" +
                       "5 key escape\n5.5 dump list\n5.6 key escape\n6.2 dump settings\n" +
                       "6.3 tap " + kRateButton + "\n6.7 dump rateOpen\n6.8 key escape\n7.3 dump rate\n7.3 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *list = r.Dump("list"), *settings = r.Dump("settings"), *rate = r.Dump("rate");
  ASSERT_TRUE(list && settings && rate) << r.output;
  EXPECT_FALSE(Shown(*list, "MainGame/Canvas/ListLanguage/Title")) << "the language list went first";
  EXPECT_TRUE((*list)["settings"]["shown"].get<bool>()) << "and the settings stayed";
  EXPECT_FALSE((*settings)["settings"]["shown"].get<bool>()) << "then the settings";
  ASSERT_NE(r.Dump("rateOpen"), nullptr);
  EXPECT_TRUE(Shown(*r.Dump("rateOpen"), "MainGame/Canvas/RateBox/Title")) << "the menu's rate button opens it";
  EXPECT_FALSE(Shown(*rate, "MainGame/Canvas/RateBox/Title")) << "the rating dialog goes at the key too";
  // With no dialog open the same key opens the settings, so one press handled twice would close
  // the rating dialog and then bring up the settings. This line catches that.
  EXPECT_FALSE((*rate)["settings"]["shown"].get<bool>()) << "without the key opening the settings";
}

TEST_F(MenuScenarioTest, SettingsChangedByTapsAreStoredAndComeBackAtTheNextStart) {
  // The sensitivity track: 30 % of its width from its left end.
  const std::string slider = std::to_string(70 + 0.30 * 340) + " " + std::to_string(kSliderY);
  // The effects value goes round in a ring: the first tap gives 2 (low), the second 1 (medium),
  // the third 0 (high), and the fourth returns to 2, which is the value expected to be stored. The
  // slider is tapped at x = 70 + 0.30 x 340 = 172, which gives a sensitivity of 30.
  const auto r = Start(std::string("4 tap ") + kSettingButton + "\n"
                       "4.5 tap " + kMusicValue + "\n"
                       "4.8 tap " + kSoundsValue + "\n"
                       "5.1 tap " + kEffectsValue + "\n5.3 dump low\n"
                       "5.4 tap " + kEffectsValue + "\n5.6 dump medium\n"
                       "5.7 tap " + kEffectsValue + "\n5.9 dump high\n"
                       "6.0 tap " + kEffectsValue + "\n"
                       "6.2 tap " + kCompetitorValue + "\n"
                       "6.4 tap " + kCurvedValue + "\n"
                       "6.6 tap " + slider + "\n"
                       "7 dump changed\n7 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *low = r.Dump("low"), *medium = r.Dump("medium"), *high = r.Dump("high"), *changed = r.Dump("changed");
  ASSERT_TRUE(low && medium && high && changed) << r.output;
  EXPECT_EQ((*low)["Modules"]["reducedEffect"], 2);
  EXPECT_EQ(TextOf(*low, "MainGame/Canvas/Setting/ValueLevelEffect"), meta::AllLanguages::menuLow[0]);
  EXPECT_EQ((*medium)["Modules"]["reducedEffect"], 1);
  EXPECT_EQ(TextOf(*medium, "MainGame/Canvas/Setting/ValueLevelEffect"), meta::AllLanguages::menuMedium[0]);
  EXPECT_EQ((*high)["Modules"]["reducedEffect"], 0);
  EXPECT_EQ(TextOf(*high, "MainGame/Canvas/Setting/ValueLevelEffect"), meta::AllLanguages::menuHigh[0]);
  // What the taps set, in this start and the next.
  const std::pair<const char*, int> settings[] = {{"volumeBackground", 0}, {"volumeAction", 0}, {"reducedEffect", 2},
                                                  {"countryEnemy", 0},     {"curvedWorld", 0},  {"valueSensitivity", 30}};
  // One check serves both starts, so the values after the restart are held to the same list as
  // those right after the taps, and a setting added to the list is covered in both places.
  const auto expectChanged = [&](const platform::data::Json& dump) {
    for (const auto& [field, value] : settings) EXPECT_EQ(dump["Modules"][field], value) << field;
    // The shift works out as 2 x 20 / 10 = 4, which puts the threshold at 54. It is checked beside
    // the stored number because it shows that the sensitivity reaches the page's swipe handling,
    // after a restart too.
    EXPECT_EQ(dump["page"]["minSwipeDistX"], 54.0) << "30 moves the thresholds by 2 x (50 - 30) / 10";
  };
  expectChanged(*changed);
  EXPECT_EQ(TextOf(*changed, "MainGame/Canvas/Setting/ValueCompetitor"), meta::AllLanguages::menuFriend[0]);
  EXPECT_EQ(TextOf(*changed, "MainGame/Canvas/Setting/ValueCurvedWorld"), meta::AllLanguages::menuOff[0]);

  // Only the profile links this start to the one before, so whatever the dump shows was read back
  // from it. The settings are opened first because their labels and slider are part of what is
  // compared.
  const auto again = Start(std::string("4 tap ") + kSettingButton + "\n4.5 dump reopened\n4.5 quit\n");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  ASSERT_NE(again.Dump("reopened"), nullptr) << again.output;
  const auto& d = *again.Dump("reopened");
  expectChanged(d);
  EXPECT_EQ(TextOf(d, "MainGame/Canvas/Setting/ValueBGMusic"), meta::AllLanguages::menuOff[0]);
  EXPECT_EQ(TextOf(d, "MainGame/Canvas/Setting/ValueLevelEffect"), meta::AllLanguages::menuLow[0]);
  // The slider's place is a fraction of the track, so the stored 30 has to come back as 0.30; a
  // small tolerance allows for floating-point rounding.
  EXPECT_NEAR(d["settings"]["slider"].get<double>(), 0.30, 1e-6);
}

TEST_F(MenuScenarioTest, ALanguageChosenFromTheSettingsRelabelsTheDialogAndTheMenuAndIsKept) {
  const auto r = Start(std::string("4 tap ") + kSettingButton + "\n"
                       "4.5 tap " + kLanguageValue + "\n5 dump list\n"
                       "5.1 tap 240 570\n5.6 dump chosen\n5.6 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *list = r.Dump("list"), *chosen = r.Dump("chosen");
  ASSERT_TRUE(list && chosen) << r.output;
  EXPECT_EQ(TextOf(*list, "MainGame/Canvas/ListLanguage/Content/Item/Name"), meta::AllLanguages::listLanguage[0]);
  // The language is checked in three forms: the index the game works with, the short code in the
  // store, and the labels of both the dialog and the menu behind it. A change that updates only
  // one of them fails here.
  EXPECT_EQ((*chosen)["Modules"]["indexLanguage"], 1) << "the second row is Russian";
  EXPECT_EQ((*chosen)["store"]["SaveSetLanguage"], "RU");
  EXPECT_FALSE(Shown(*chosen, "MainGame/Canvas/ListLanguage/Title")) << "the list has closed";
  EXPECT_EQ(TextOf(*chosen, "MainGame/Canvas/Setting/Title"), meta::AllLanguages::menuSetting[1]);
  EXPECT_EQ(TextOf(*chosen, "MainGame/Canvas/Setting/ValueLanguage"), "RU");
  EXPECT_EQ(TextOf(*chosen, "MainGame/Canvas/MainPage/Menu/TapToPlay"), meta::AllLanguages::menuTapToPlay[1]);

  // This start still passes English as the device language, so a Russian label shows that the
  // player's stored choice outranks the device.
  const auto again = Start("4 dump started\n4 quit\n");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(TextOf(*again.Dump("started"), "MainGame/Canvas/MainPage/Menu/Missions"), meta::AllLanguages::menuMissions[1]);
}

TEST_F(MenuScenarioTest, ThePrivacyLinkOpensInTheBrowserAndQuitEndsTheGame) {
  // The dump named beforeQuit has the same time as the tap on the quit button and must still be
  // written. The one at 6 must be missing, and the script's own quit is there only to end the run
  // if the button fails to.
  const auto r = Start(std::string("4 tap ") + kSettingButton + "\n"
                       "4.5 tap " + kPrivacyButton + "\n"
                       "5 tap " + kQuitButton + "\n5 dump beforeQuit\n"
                       "6 dump stillRunning\n6 quit\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.Dump("beforeQuit"), nullptr);
  EXPECT_EQ(r.Dump("stillRunning"), nullptr) << "the game ended at the quit button";
  // The browser is a process of its own; give it a moment to write.
  for (int i = 0; i < 50 && Opened().empty(); ++i) ::usleep(20000);
  ASSERT_EQ(Opened().size(), 1u);
  // The port is matched as any number because the embedded service's port is not fixed by the
  // test. The pattern has to match the whole line, so nothing may follow the page's name.
  EXPECT_TRUE(std::regex_match(Opened()[0], std::regex(R"(http://127\.0\.0\.1:\d+/privacy\.html)"))) << Opened()[0]
      << ": the embedded service's page";

  // A setting names another address; one that is not a web address is left out.
  for (auto [setting, opened] : {std::pair{"https://policies.plovantix.test/game", "https://policies.plovantix.test/game"},
                                 {"file:///etc/passwd", ""}}) {
    // The file still holds the address from the opening before. Left in place, it would end the
    // wait below at once and be read as the result of this start.
    std::filesystem::remove(dir.File("opened.txt"));
    {
      // The inner scope releases the store before the game starts on the same profile, and the
      // flush has to succeed first, or the game would read the profile without the new address.
      auto store = platform::store::SettingsStore::Open(dir.File("profile"), core::GameIdentity::kStoreApplicationId);
      ASSERT_NE(store, nullptr);
      store->SetString("PrivacyPolicyUrl", setting);
      ASSERT_TRUE(store->Flush());
    }
    const auto again = Start(std::string("4 tap ") + kSettingButton + "\n4.5 tap " + kPrivacyButton + "\n5.5 quit\n");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    // The wait is bounded at 50 x 20 ms, about one second, and ends as soon as a line appears. If
    // none comes, the empty result fails the comparison below and the test does not hang.
    for (int i = 0; i < 50 && Opened().empty(); ++i) ::usleep(20000);
    const std::string got = Opened().empty() ? "" : Opened()[0];
    // A refused setting must not leave the link dead: the game falls back to the embedded
    // service's page, which is what the second case checks.
    if (*opened) EXPECT_EQ(got, opened);
    else EXPECT_TRUE(std::regex_match(got, std::regex(R"(http://127\.0\.0\.1:\d+/privacy\.html)"))) << got;
  }
}

// From the third start on, the menu offers the rating dialog a second after it shows, until the
// player rates; closing it keeps it away for the rest of that start.
TEST_F(MenuScenarioTest, TheRatingDialogIsOfferedUntilRatedAndClosingItKeepsItAwayUntilTheNextStart) {
  // Both starts run to the sixth second, well past the moment at which the offer would come, so
  // its absence is down to the number of starts and not to a dump taken too early.
  for (int i = 0; i < 2; ++i) {
    const auto early = Start("6 dump menu\n6 quit\n");
    ASSERT_EQ(early.exitCode, 0) << early.output;
    EXPECT_FALSE(Shown(*early.Dump("menu"), "MainGame/Canvas/RateBox/Title")) << "start " << i + 1;
  }
  // The game's page on the embedded service.
  const std::regex store(R"(http://127\.0\.0\.1:\d+/game\.html)");
  // Third start: offered; closed with the cross; a run left through the pause dialog's Home button
  // prepares the menu again without offering it.
  const auto third = Start(std::string("6 dump offered\n") +
                           "6.1 tap " + kRateClose + "\n6.5 dump closed\n"
                           "6.6 set Modules.gameGuide NO\n6.6 set Modules.bonusFirst 1\n"
                           "6.7 tap 240 180\n9 key escape\n9.5 tap 240 330\n12 dump home\n12 quit\n");
  // The Home button is tapped at 9.5 and the dump follows at 12. That leaves 2.5 seconds for an
  // offer that comes one second after the menu shows, so a repeated offer would be seen.
  ASSERT_EQ(third.exitCode, 0) << third.output;
  const auto *offered = third.Dump("offered"), *closed = third.Dump("closed"), *home = third.Dump("home");
  ASSERT_TRUE(offered && closed && home) << third.output;
  EXPECT_EQ(TextOf(*offered, "MainGame/Canvas/RateBox/Title"), meta::AllLanguages::menuRate[0]);
  EXPECT_EQ(TextOf(*offered, "MainGame/Canvas/RateBox/Note"), meta::AllLanguages::menuNoteRate[0]);
  EXPECT_EQ(TextOf(*offered, "MainGame/Canvas/RateBox/Rate"), meta::AllLanguages::menuButtonRate[0]);
  EXPECT_FALSE(Shown(*closed, "MainGame/Canvas/RateBox/Title"));
  EXPECT_EQ((*home)["Modules"]["statusGame"], 0) << "back in the menu";
  EXPECT_FALSE(Shown(*home, "MainGame/Canvas/RateBox/Title")) << "not offered again in this start";
  // Closing the dialog must not count as rating. The flag stays 0, and that is what lets the
  // fourth start offer it again.
  EXPECT_EQ((*home)["Modules"]["clickRate"], 0);

  // Fourth start: offered again; rating opens the store page and it is never offered after.
  const auto fourth = Start(std::string("6 tap ") + kRateRate + "\n6.5 dump rated\n6.5 quit\n");
  ASSERT_EQ(fourth.exitCode, 0) << fourth.output;
  EXPECT_EQ((*fourth.Dump("rated"))["Modules"]["clickRate"], 1);
  EXPECT_FALSE(Shown(*fourth.Dump("rated"), "MainGame/Canvas/RateBox/Title"));
  for (int i = 0; i < 50 && Opened().empty(); ++i) ::usleep(20000);
  // The noted addresses pile up over all the starts of this test, so a single line also proves
  // that the three starts before, including the one that closed the dialog, opened no page.
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_TRUE(std::regex_match(Opened()[0], store)) << Opened()[0];
  // The dump and the tap share the time 6 and depend on the order of their lines: the dump has to
  // come first to show the menu before the button opens the dialog by hand.
  const auto fifth = Start("6 dump menu\n6 tap " + std::string(kRateButton) + "\n6.5 dump asked\n6.5 quit\n");
  ASSERT_EQ(fifth.exitCode, 0) << fifth.output;
  EXPECT_FALSE(Shown(*fifth.Dump("menu"), "MainGame/Canvas/RateBox/Title")) << "rated: not offered";
  EXPECT_TRUE(Shown(*fifth.Dump("asked"), "MainGame/Canvas/RateBox/Title")) << "the menu's button still opens it";
}

// Without the missions service nothing is offered: the dialog says so and its button closes it. With
// the service it offers the day's mission, and the cross closes it either way.
TEST_F(MenuScenarioTest, TheMissionsAndChallengeDialogsOpenFromTheMenuAndClose) {
  const std::string title = "MainGame/Canvas/MissionsBox/Title";
  // The extra argument names a service address at which the test expects no answer. The dialog
  // must then still open and close, and the second tap on the menu button checks that closing it
  // left it usable.
  const auto none = Start(std::string("4 tap ") + kMissionsButton + "\n4.5 dump opened\n4.6 tap 240 210\n5.2 dump closed\n"
                          "5.3 tap " + kMissionsButton + "\n5.8 dump again\n5.8 quit\n",
                          {"--service", "http://127.0.0.1:9/"});
  ASSERT_EQ(none.exitCode, 0) << none.output;
  const auto *opened = none.Dump("opened"), *closed = none.Dump("closed"), *again = none.Dump("again");
  ASSERT_TRUE(opened && closed && again) << none.output;
  EXPECT_EQ(TextOf(*opened, title), meta::AllLanguages::menuMissions[0]);
  EXPECT_EQ(TextOf(*opened, "MainGame/Canvas/MissionsBox/NoContent"), meta::AllLanguages::menuNoMissions[0]);
  EXPECT_FALSE(Shown(*closed, title));
  EXPECT_TRUE(Shown(*again, title)) << "and it opens again";

  // This start names no service, so the game uses its own. The cross sits at the same point in
  // both dialogs, which is why one position closes the missions and later the challenge.
  const auto served = Start(std::string("4 tap ") + kMissionsButton + "\n5.5 dump opened\n5.6 tap 422 632\n6.2 dump closed\n"
                            "6.3 tap 75 564\n6.8 dump challenge\n6.9 tap 422 632\n7.5 dump challengeClosed\n7.5 quit\n");
  ASSERT_EQ(served.exitCode, 0) << served.output;
  ASSERT_TRUE(served.Dump("opened") && served.Dump("closed") && served.Dump("challenge") && served.Dump("challengeClosed"));
  EXPECT_TRUE(Shown(*served.Dump("opened"), title));
  EXPECT_FALSE(Shown(*served.Dump("closed"), title)) << "the cross closes it";
  EXPECT_EQ(TextOf(*served.Dump("challenge"), "MainGame/Canvas/ChallengeBox/Title"), meta::AllLanguages::menuChallenge[0]);
  EXPECT_FALSE(Shown(*served.Dump("challengeClosed"), "MainGame/Canvas/ChallengeBox/Title"));
}

// Each dialog's Apply/Cancel button reaches its own controller only. Right after a start both the
// day's mission and challenge are taken by themselves; cancelling one in its dialog leaves the other.
TEST_F(MenuScenarioTest, TheMissionsAndChallengeButtonsActOnlyOnTheirOwnDialog) {
  // Both dialogs have their Apply/Cancel button and their cross at the same points. A tap could
  // therefore reach the controller of the dialog that is closed, and this test guards against
  // that.
  const std::string apply = "240 210", cross = "422 632", challengeButton = "75 564";
  const auto r = Start("3.9 dump taken\n4 tap " + std::string(kMissionsButton) + "\n4.6 tap " + apply +
                       "\n5.4 dump missionCancelled\n5.5 tap " + cross + "\n6 tap " + challengeButton + "\n6.6 tap " +
                       apply + "\n7.4 dump challengeCancelled\n7.4 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *taken = r.Dump("taken"), *missionCancelled = r.Dump("missionCancelled"),
             *challengeCancelled = r.Dump("challengeCancelled");
  ASSERT_TRUE(taken && missionCancelled && challengeCancelled) << r.output;
  // A missing key and an empty value both read as an empty string, so a record that was given up
  // passes whichever way the store keeps it.
  const auto stored = [](const platform::data::Json& d, const char* key) { return d["store"].value(key, std::string()); };
  const std::string mission = stored(*taken, "SaveDataMissions"), challenge = stored(*taken, "SaveDataChallenge");
  // Without these two checks the later comparisons with an empty string would also pass if the
  // service had offered nothing at all.
  ASSERT_FALSE(mission.empty()) << "the service offered a mission";
  ASSERT_FALSE(challenge.empty()) << "and a challenge";

  EXPECT_EQ(stored(*missionCancelled, "SaveDataMissions"), "") << "the mission's Cancel cancelled it";
  EXPECT_EQ(stored(*missionCancelled, "SaveDataChallenge"), challenge) << "and left the challenge";
  EXPECT_EQ(TextOf(*missionCancelled, "MainGame/Canvas/MissionsBox/ApplyCancel/Text"), meta::AllLanguages::menuApply[0]);

  EXPECT_EQ(stored(*challengeCancelled, "SaveDataChallenge"), "") << "the challenge's Cancel cancelled it";
  // By now the mission's button reads Apply. Had the tap on the challenge's Cancel reached the
  // missions controller too, it would have taken the mission again and the record would be back.
  EXPECT_EQ(stored(*challengeCancelled, "SaveDataMissions"), "") << "and took no mission in passing";
  EXPECT_EQ(TextOf(*challengeCancelled, "MainGame/Canvas/ChallengeBox/ApplyCancel/Text"), meta::AllLanguages::menuApply[0]);
}

// The first run of an installation ends in the continuation offer; asking for it without keys opens
// the buy-keys dialog, whose Cancel brings the welcome bonus. Each dialog shows its texts and buttons
// and goes at a tap on them.
TEST_F(MenuScenarioTest, TheBuyKeysAndWelcomeDialogsShowTheirTextsAndCloseAtATap) {
  // Both runs begin with these same lines. The second can use times measured in the first only
  // because a headless run repeats itself, so a change to the opening has to apply to both.
  const std::string play = "3.5 set Modules.gameGuide NO\n3.6 tap 240 180\n";
  std::ostringstream probeScript;
  probeScript << play;
  // Writes a dump every tenth of a second from 4.0 to 40.0, labelled t40 to t400, since the moment
  // of the crash is not known beforehand.
  for (int tenth = 40; tenth <= 400; ++tenth) probeScript << tenth / 10.0 << " dump t" << tenth << "\n";
  // The probe has a profile of its own because the welcome bonus belongs to an installation's
  // first run, and playing it on the test's profile would use that up.
  TempDir probeDir{"menu-probe"};
  const auto probe = RunPlovantix({"--headless", "--profile", probeDir.File("profile"), "--device-id", "7c1e0a9b44",
                                   "--today", "2026-12-22", "--script", probeDir.Write("s.txt", probeScript.str())},
                                  probeDir);
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  double opens = -1;
  for (const auto& d : probe.dumps) {
    // Not every dump need have a saveMe section, so its presence is tested before it is read. The
    // first match wins, which puts the time found at most about a tenth of a second after the real
    // opening.
    if (d.contains("saveMe") && d["saveMe"]["mesShow"].get<bool>()) {
      opens = d["time"]["unscaledTime"].get<double>();
      break;
    }
  }
  ASSERT_GT(opens, 0) << "the runner crashed and the offer opened";

  std::ostringstream script;
  // The steps hang on the measured time. If the offer is first seen at 12.3, its buy button is
  // tapped at 12.8, Cancel at 13.4 and OKAY at 14.2, and the game quits at 14.9.
  script << play << opens + 0.5 << " tap 240 310\n"                    // the offer's buy button
         << opens + 1.0 << " dump buyKeys\n"
         << opens + 1.1 << " tap 330 310\n"                            // Cancel
         << opens + 1.8 << " dump welcome\n"
         << opens + 1.9 << " tap 240 250\n"                            // OKAY
         << opens + 2.6 << " dump settled\n" << opens + 2.6 << " quit\n";
  const auto r = Start(script.str());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto *buyKeys = r.Dump("buyKeys"), *welcome = r.Dump("welcome"), *settled = r.Dump("settled");
  ASSERT_TRUE(buyKeys && welcome && settled) << r.output;
  const std::string keys = "MainGame/Canvas/NotEnoughKey/", bonus = "MainGame/Canvas/BonusFirst/";
  EXPECT_EQ(TextOf(*buyKeys, keys + "NeedKeys"), meta::AllLanguages::playKeyNeed[0] + " 1");
  EXPECT_EQ(TextOf(*buyKeys, keys + "Apply/Text"), meta::AllLanguages::menuApply[0]);
  EXPECT_EQ(TextOf(*buyKeys, keys + "Cancel/Text"), meta::AllLanguages::menuCancel[0]);
  EXPECT_FALSE(Shown(*welcome, keys + "NeedKeys")) << "Cancel closed the buy-keys dialog";
  EXPECT_EQ(TextOf(*welcome, bonus + "Title"), meta::AllLanguages::playBonusTitle[0]);
  EXPECT_EQ(TextOf(*welcome, bonus + "Content"), meta::AllLanguages::playBonusContent[0]);
  EXPECT_EQ(TextOf(*welcome, bonus + "Close"), meta::AllLanguages::playBonusButton[0]);
  EXPECT_FALSE(Shown(*settled, bonus + "Title")) << "OKAY closed the welcome dialog";
  // The rating test sets this flag by script before its run; here the game has to set it itself
  // once the welcome dialog has been closed.
  EXPECT_EQ((*settled)["Modules"]["bonusFirst"], 1);
  EXPECT_TRUE((*settled)["Modules"]["showScorePlay"].get<bool>()) << "and settled the run";
}

}  // namespace
}  // namespace app::test
