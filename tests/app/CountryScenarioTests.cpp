// The player's country through the real executable at start-up: the device's language guesses it,
// and with location access allowed the position is named by a geocoder (a fake one in this test
// process); restarts on the same profile keep the best code found.

#include "Headless.h"
#include "core/GameIdentity.h"
#include "platform/store/SettingsStore.h"
#include "tests/platform/net/TestHttpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::test {
using test::RunPlovantix;
using test::TempDir;

namespace {

std::string GeocodeReply(const std::string& country) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse><status>OK</status><result>"
         "<address_component><long_name>Paris</long_name><short_name>Paris</short_name><type>locality</type>"
         "</address_component><address_component><long_name>Somewhere</long_name><short_name>" +
         country + "</short_name><type>country</type><type>political</type></address_component></result>"
                   "</GeocodeResponse>\n";
}

class CountryScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    geocoder.Route("/geo", [this](const platform::net::test::ReceivedRequest&) {
      return platform::net::test::TestHttpServer::Response(200, reply);
    });
  }
  // One start of the game on `profile`; the country section of its dump at 4 s.
  platform::data::Json Start(const std::string& profile, const std::string& language, std::vector<std::string> more) {
    const std::string script = dir.Write("script.txt", "4 dump started\n4 quit\n");
    std::vector<std::string> args = {"--headless", "--profile", profile, "--device-language", language,
                                     "--device-id", "5d2c9e7a31", "--today", "2026-12-22", "--script", script};
    args.insert(args.end(), more.begin(), more.end());
    const auto r = RunPlovantix(args, dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const auto* dump = r.Dump("started");
    if (!dump) {
      ADD_FAILURE() << r.output;
      return {};
    }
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

  auto country = Start(profile, "English", allowed);
  EXPECT_EQ(country.value("code", ""), "FR");
  EXPECT_EQ(country.value("status", ""), "geocoded");
  const auto asked = geocoder.Received();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].target, "/geo/maps/api/geocode/xml?latlng=48.8566,2.3522&sensor=true");

  // The player no longer allows location access: the geocoded code stays, nobody is asked.
  country = Start(profile, "English", located);
  EXPECT_EQ(country.value("code", ""), "FR");
  EXPECT_EQ(country.value("status", ""), "location off");
  EXPECT_EQ(geocoder.Received().size(), 1u);

  // Allowed again, the geocoder names no country it trusts: the earlier code stays.
  reply = GeocodeReply("france");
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
    const auto country = Start(dir.File(std::string("profile-") + c.language), c.language, {"--geocoder", geocoder.Url("/geo")});
    EXPECT_EQ(country.value("code", ""), c.code) << c.language;
    EXPECT_EQ(country.value("status", ""), "location off") << c.language;
  }
  EXPECT_TRUE(geocoder.Received().empty());
}

TEST_F(CountryScenarioTest, ThePlayersSettingsAllowLocationAndNameTheGeocoder) {
  const std::string profile = dir.File("profile");
  {
    auto store = platform::store::SettingsStore::Open(profile, core::GameIdentity::kStoreApplicationId);
    ASSERT_NE(store, nullptr);
    store->SetString("AllowLocation", "1");
    store->SetString("Location", "21.0285,105.8542");
    store->SetString("GeocoderUrl", geocoder.Url("/geo/"));
    ASSERT_TRUE(store->Flush());
  }
  reply = GeocodeReply("VN");
  const auto country = Start(profile, "Russian", {});
  EXPECT_EQ(country.value("code", ""), "VN");
  const auto asked = geocoder.Received();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].target, "/geo/maps/api/geocode/xml?latlng=21.0285,105.8542&sensor=true");
}

TEST_F(CountryScenarioTest, BadLocationOptionsAreRefused) {
  for (const char* position : {"48.8", "91,0", "0,181", "a,b", "1,2,3", " 1,2"}) {
    const auto r = RunPlovantix({"--headless", "--location", position}, dir);
    EXPECT_NE(r.exitCode, 0) << position;
    EXPECT_NE(r.output.find("--location"), std::string::npos) << position << r.output;
  }
  const auto r = RunPlovantix({"--headless", "--geocoder", "ftp://x"}, dir);
  EXPECT_NE(r.exitCode, 0);
}

}  // namespace
}  // namespace app::test
