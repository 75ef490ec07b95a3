// The player's country through the real executable at start-up: the device's language guesses it,
// and with location access allowed the position is named by a geocoder (a fake one in this test
// process); restarts on the same profile keep the best code found.

#include "Headless.h"
#include "core/GameIdentity.h"
#include "meta/AllLanguages.h"
#include "platform/store/SettingsStore.h"
#include "tests/platform/net/TestHttpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

namespace {

// The locality component stands before the country one and has a short_name of its own, so a
// reader that took the first short_name would get "Paris". Only the component typed "country"
// carries the argument, which goes into the XML unescaped.
std::string GeocodeReply(const std::string& country) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse><status>OK</status><result>"
         "<address_component><long_name>Paris</long_name><short_name>Paris</short_name><type>locality</type>"
         "</address_component><address_component><long_name>Somewhere</long_name><short_name>" +
         country + "</short_name><type>country</type><type>political</type></address_component></result>"
                   "</GeocodeResponse>\n";
}

// Each test gets a fresh fixture, hence its own directory and its own geocoder with an empty
// request log. Within one test the log grows over all the starts, so the expected request counts
// are running totals.
class CountryScenarioTest : public ::testing::Test {
 protected:
  // The game runs as a separate process, so the language tables must also be loaded here before a
  // test can compare the dialog's words with menuOn and menuOff.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(meta::AllLanguages::Load(PLOVANTIX_TEST_CONTENT, 300, &error)) << error;
    // The handler reads the reply field at each request, so a test changes the geocoder's next
    // answer just by assigning the field between two starts.
    geocoder.Route("/geo", [this](const platform::net::test::ReceivedRequest&) {
      return platform::net::test::TestHttpServer::Response(200, reply);
    });
  }
  // One start of the game on `profile`, played with `script`.
  test::RunResult Play(const std::string& profile, const std::string& language, const std::string& script,
                       std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--profile", profile, "--device-language", language,
                                     "--device-id", "5d2c9e7a31", "--today", "2026-12-22", "--script",
                                     dir.Write("script.txt", script)};
    args.insert(args.end(), more.begin(), more.end());
    auto r = RunPlovantix(args, dir);
    // A fatal ASSERT needs a function returning void; this one returns the result, so a bad exit
    // is recorded and the caller goes on with whatever was dumped.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r;
  }
  // One start of the game on `profile`; the country section of its dump at 4 s.
  platform::data::Json Start(const std::string& profile, const std::string& language, std::vector<std::string> more) {
    const auto r = Play(profile, language, "4 dump started\n4 quit\n", std::move(more));
    const auto* dump = r.Dump("started");
    if (!dump) {
      ADD_FAILURE() << r.output;
      return {};
    }
    // Returned by value, because the dump belongs to the run result, which ends with this
    // function.
    return (*dump)["country"];
  }

  TempDir dir{"country"};
  platform::net::test::TestHttpServer geocoder;
  std::string reply = GeocodeReply("FR");
};

TEST_F(CountryScenarioTest, AllowedLocationIsGeocodedAndTheCodeOutlivesLaterStarts) {
  const std::string profile = dir.File("profile");
  const std::vector<std::string> located = {"--geocoder", geocoder.Url("/geo"), "--location", "48.8566,2.3522"};
  std::vector<std::string> allowed = located;
  allowed.push_back("--allow-location");

  // English alone would guess "US", so "FR" shows that the geocoded position wins over the
  // language.
  auto country = Start(profile, "English", allowed);
  EXPECT_EQ(country.value("code", ""), "FR");
  EXPECT_EQ(country.value("status", ""), "geocoded");
  const auto asked = geocoder.Received();
  ASSERT_EQ(asked.size(), 1u);
  // Latitude comes first, and the geocoder's own path "/geo" is kept in front of the API path.
  EXPECT_EQ(asked[0].target, "/geo/maps/api/geocode/xml?latlng=48.8566,2.3522&sensor=true");

  // The player no longer allows location access: the geocoded code stays, nobody is asked.
  country = Start(profile, "English", located);
  EXPECT_EQ(country.value("code", ""), "FR");
  EXPECT_EQ(country.value("status", ""), "location off");
  EXPECT_EQ(geocoder.Received().size(), 1u);

  // Allowed again, the geocoder names no country it trusts: the earlier code stays.
  reply = GeocodeReply("france");
  // This reply is as well formed as the first and also says OK; only the country's short_name
  // differs, so "no country" comes from the name itself and must not overwrite "FR".
  country = Start(profile, "English", allowed);
  EXPECT_EQ(country.value("code", ""), "FR");
  EXPECT_EQ(country.value("status", ""), "no country");
}

TEST_F(CountryScenarioTest, WithoutLocationTheLanguageGuesses) {
  struct Case {
    const char* language;
    const char* code;
  };
  for (const Case& c : {Case{"English", "US"}, Case{"Czech", "HK"}, Case{"Unknown", "Null"}}) {
    // A profile for each language, since a code saved by one start would otherwise carry over into
    // the next case. The geocoder is named but no location is allowed, which gives the empty
    // request log below its meaning.
    const auto country = Start(dir.File(std::string("profile-") + c.language), c.language, {"--geocoder", geocoder.Url("/geo")});
    EXPECT_EQ(country.value("code", ""), c.code) << c.language;
    EXPECT_EQ(country.value("status", ""), "location off") << c.language;
  }
  EXPECT_TRUE(geocoder.Received().empty());
}

TEST_F(CountryScenarioTest, ThePlayersSettingsAllowLocationAndNameTheGeocoder) {
  const std::string profile = dir.File("profile");
  {
    // The inner block closes the store before the game opens the same profile.
    auto store = platform::store::SettingsStore::Open(profile, core::GameIdentity::kStoreApplicationId);
    ASSERT_NE(store, nullptr);
    store->SetString("AllowLocation", "1");
    store->SetString("Location", "21.0285,105.8542");
    // The trailing slash is deliberate: the target expected below still has a single slash between
    // "geo" and "maps".
    store->SetString("GeocoderUrl", geocoder.Url("/geo/"));
    ASSERT_TRUE(store->Flush());
  }
  reply = GeocodeReply("VN");
  // No extra options are passed, so the permission, the position and the address can come only
  // from the stored settings.
  const auto country = Start(profile, "Russian", {});
  EXPECT_EQ(country.value("code", ""), "VN");
  const auto asked = geocoder.Received();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].target, "/geo/maps/api/geocode/xml?latlng=21.0285,105.8542&sensor=true");
}

// The player allows the location with the settings dialog's row: the country is named at once, and
// the choice, kept in the profile, lets the next start use the location too; forbidden again, the
// start after that asks nobody and keeps the code.
TEST_F(CountryScenarioTest, TheSettingsRowAllowsTheLocationAtOnceAndForTheNextStarts) {
  constexpr const char* kSettingButton = "45 60";
  constexpr const char* kLocationValue = "370 128";
  const std::string profile = dir.File("profile");
  const std::vector<std::string> located = {"--geocoder", geocoder.Url("/geo"), "--location", "48.8566,2.3522"};
  // Index 0 is English, the device language given to each start in this test.
  const std::string& on = meta::AllLanguages::menuOn[0];
  const std::string& off = meta::AllLanguages::menuOff[0];

  auto r = Play(profile, "English",
                std::string("4 tap ") + kSettingButton + "\n4.5 dump before\n4.6 tap " + kLocationValue + "\n5.5 dump allowed\n5.5 quit\n",
                located);
  ASSERT_TRUE(r.Dump("before") && r.Dump("allowed")) << r.output;
  const auto& before = *r.Dump("before");
  EXPECT_EQ(before["country"].value("status", ""), "location off");
  EXPECT_EQ(before["country"].value("code", ""), "US");
  EXPECT_EQ(before["settings"].value("valueAllowLocation", ""), off);
  const auto& allowed = *r.Dump("allowed");
  EXPECT_EQ(allowed["Modules"]["allowLocation"], 1);
  EXPECT_EQ(allowed["settings"].value("valueAllowLocation", ""), on);
  EXPECT_EQ(allowed["country"].value("status", ""), "geocoded") << "at once, in the same start";
  EXPECT_EQ(allowed["country"].value("code", ""), "FR");
  ASSERT_EQ(geocoder.Received().size(), 1u);

  // A country other than the saved "FR", so that "DE" in the next dump proves a new lookup and not
  // the kept code.
  reply = GeocodeReply("DE");
  // The same tap now turns the row from on to off. The start itself makes the second request, and
  // forbidding adds none, so the total stays at 2.
  r = Play(profile, "English",
           std::string("4 tap ") + kSettingButton + "\n4.5 dump reopened\n4.6 tap " + kLocationValue + "\n5 dump forbidden\n5 quit\n",
           located);
  ASSERT_TRUE(r.Dump("reopened") && r.Dump("forbidden")) << r.output;
  const auto& reopened = *r.Dump("reopened");
  EXPECT_EQ(reopened["Modules"]["allowLocation"], 1) << "the choice is kept";
  EXPECT_EQ(reopened["settings"].value("valueAllowLocation", ""), on);
  EXPECT_EQ(reopened["country"].value("status", ""), "geocoded") << "and used as the game starts";
  EXPECT_EQ(reopened["country"].value("code", ""), "DE");
  EXPECT_EQ((*r.Dump("forbidden"))["settings"].value("valueAllowLocation", ""), off);
  EXPECT_EQ(geocoder.Received().size(), 2u);

  const auto country = Start(profile, "English", located);
  EXPECT_EQ(country.value("status", ""), "location off");
  EXPECT_EQ(country.value("code", ""), "DE");
  EXPECT_EQ(geocoder.Received().size(), 2u);
}

TEST_F(CountryScenarioTest, BadLocationOptionsAreRefused) {
  // In turn: one number only, latitude above 90, longitude above 180, no numbers, three numbers,
  // and a leading space.
  for (const char* position : {"48.8", "91,0", "0,181", "a,b", "1,2,3", " 1,2"}) {
    const auto r = RunPlovantix({"--headless", "--location", position}, dir);
    EXPECT_NE(r.exitCode, 0) << position;
    // A non-zero exit could have another cause, so the output must also name the refused option.
    EXPECT_NE(r.output.find("--location"), std::string::npos) << position << r.output;
  }
  const auto r = RunPlovantix({"--headless", "--geocoder", "ftp://x"}, dir);
  EXPECT_NE(r.exitCode, 0);
}

}  // namespace
}  // namespace app::test
