// The player's country at start-up: the language's guess, then the device's position named by a
// reverse-geocoding service (a fake one on loopback here), with its replies good, odd, huge and slow.

#include "../core/CoreFixture.h"

#include "online/GetCountryPlayer.h"
#include "platform/device/FixedLocationService.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "tests/platform/net/TestHttpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace online::test {
using core::test::ProfileFixture;

namespace {

// Gives the test device a location service at a fixed point. The first test expects these two
// coordinates, digit for digit, in the request's latlng, so both places have to change together.
class LocatedDevice : public core::test::TestDevice {
 public:
  platform::device::LocationService& Location() override { return fixed; }
  platform::device::FixedLocationService fixed{48.8566, 2.3522};
};

// An empty shortName leaves the short_name element out altogether instead of writing an empty one,
// which gives a component that has a type but no code to take.
std::string Component(const std::string& shortName, const std::string& type) {
  std::string out = "<address_component><long_name>Somewhere</long_name>";
  if (!shortName.empty()) out += "<short_name>" + shortName + "</short_name>";
  return out + "<type>" + type + "</type><type>political</type></address_component>";
}

std::string Reply(const std::string& status, const std::string& components) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>" + status +
         "</status>\n <result>\n  <type>street_address</type>\n  <formatted_address>1 Rue X</formatted_address>\n" +
         components + "\n </result>\n</GeocodeResponse>\n";
}

class GetCountryPlayerTest : public ProfileFixture {
 protected:
  // The device is set after the base fixture's SetUp, so nothing there can replace it again.
  // checkedThisStart and linkGeocoder are static and outlive a test, hence the reset at both ends.
  void SetUp() override {
    ProfileFixture::SetUp();
    core::Modules::SetDevice(&located);
    located.language = "English";
    GetCountryPlayer::checkedThisStart = false;
    GetCountryPlayer::linkGeocoder = geocoder.Url("/geo");
    // The handler reads reply when a request arrives, not when the route is made, so a test can
    // change the answer between starts without registering again.
    geocoder.Route("/geo", [this](const platform::net::test::ReceivedRequest&) { return reply; });
  }
  void TearDown() override {
    GetCountryPlayer::linkGeocoder.clear();
    GetCountryPlayer::checkedThisStart = false;
    ProfileFixture::TearDown();
  }

  // One start of the game: the component's steps run to their end; the stored code is returned.
  std::string StartOnce() {
    platform::engine::Engine e;
    auto* country = e.CreateObject("Country")->AddComponent<GetCountryPlayer>();
    // Bounds the wait for a reply well inside the loop's 3000 frames (50 seconds of game time), so
    // a silent geocoder ends in a status and not in the loop running out.
    country->maxTimeGeocode = 1.0f;
    for (int frame = 0; frame < 3000 && !Finished(country->statusCheck); ++frame) {
      e.Frame(1.0 / 60);
      // The client is served after each frame, since the component's steps advance in e.Frame
      // while its request is completed by the HTTP client.
      platform::net::HttpClient::FinishAll(20);
    }
    status = country->statusCheck;
    GetCountryPlayer::checkedThisStart = false;  // the next call is the next start of the game
    return core::SaveLoadData::LoadData(GetCountryPlayer::nameVarCodeCountry, true);
  }
  // Three statuses are under way and everything else counts as an end. An end here need not be
  // final for the component: "location off" leaves it watching, as the permission test below
  // shows.
  static bool Finished(const std::string& status) {
    return status != "waiting" && status != "locating" && status != "geocoding";
  }

  LocatedDevice located;
  platform::net::test::TestHttpServer geocoder;
  std::string reply;   // what the geocoder answers ("" = nothing, ever)
  std::string status;  // where the last start's steps ended
};

// The guess for English is US, and a reply may replace it, so FR means the reply was accepted and
// US that it was turned down. The status separates a reply that was read without yielding a
// country ("no country") from a request that failed as a whole ("geocoder failed").
TEST_F(GetCountryPlayerTest, TheGeocodersReplyDecidesOverTheLanguagesGuess) {
  struct Case {
    const char* label;
    std::string reply;
    const char* stored;
    const char* status;
  };
  const std::string ok = Component("Paris", "locality") + Component("IDF", "administrative_area_level_1");
  // Several refused replies carry a valid FR component, so only the fault named in the label can
  // explain the US. The large ones append 10u << 20, or 10,485,760, spaces behind such a
  // component. One of them has no length header and ends when the connection closes, because a
  // limit checked only against the announced length would let it through.
  const std::vector<Case> cases = {
      {"OK with a country", platform::net::test::TestHttpServer::Response(200, Reply("OK", ok + Component("FR", "country"))), "FR", "geocoded"},
      {"no country component", platform::net::test::TestHttpServer::Response(200, Reply("OK", ok)), "US", "no country"},
      // The short name before it belongs to another component and must not pass for the country's.
      {"a country component without a short name",
       platform::net::test::TestHttpServer::Response(200, Reply("OK", Component("BY", "administrative_area_level_1") + Component("", "country"))),
       "US", "no country"},
      {"status not OK", platform::net::test::TestHttpServer::Response(200, Reply("ZERO_RESULTS", Component("FR", "country"))), "US",
       "no country"},
      {"malformed XML", platform::net::test::TestHttpServer::Response(200, "<GeocodeResponse><status>OK</status><result>"), "US", "no country"},
      {"not a two-letter upper-case code", platform::net::test::TestHttpServer::Response(200, Reply("OK", Component("fr", "country"))), "US",
       "no country"},
      {"a long code", platform::net::test::TestHttpServer::Response(200, Reply("OK", Component("FRA';--", "country"))), "US", "no country"},
      {"a server error", platform::net::test::TestHttpServer::Response(500, Reply("OK", Component("FR", "country"))), "US",
       "geocoder failed"},
      {"a 10 MB reply", platform::net::test::TestHttpServer::Response(200, Reply("OK", Component("FR", "country") + std::string(10u << 20, ' '))),
       "US", "geocoder failed"},
      {"a 10 MB reply without a declared length",
       "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + Reply("OK", Component("FR", "country") + std::string(10u << 20, ' ')),
       "US", "geocoder failed"},
      {"a slow geocoder past the wait", "", "US", "geocoder failed"},
  };
  for (const Case& c : cases) {
    // Without this the FR stored by the first case would survive into the next, because a code
    // from an earlier start takes precedence over the guess.
    core::SaveLoadData::DeleteVar(GetCountryPlayer::nameVarCodeCountry);
    reply = c.reply;
    EXPECT_EQ(StartOnce(), c.stored) << c.label;
    EXPECT_EQ(status, c.status) << c.label;
  }
  const auto received = geocoder.Received();
  // One request per case, the refused and unanswered ones included: a start does not ask again
  // after a failure.
  ASSERT_EQ(received.size(), cases.size());
  EXPECT_EQ(received[0].method, "GET");
  EXPECT_EQ(received[0].target, "/geo/maps/api/geocode/xml?latlng=48.8566,2.3522&sensor=true");
}

// The language sets a code only where none is stored, and the text "Null" counts as none: Russian
// after "Null" gives RU, while English after VN keeps VN. A language without a country stores
// "Null" itself, so a later start can still fill it in. The geocoder stands ready to say FR, so a
// lookup made by mistake would show in the stored code.
TEST_F(GetCountryPlayerTest, WithoutLocationAccessTheLanguageGuessStaysAndNothingIsAsked) {
  located.fixed.SetEnabledByUser(false);
  reply = platform::net::test::TestHttpServer::Response(200, Reply("OK", Component("FR", "country")));
  struct Case {
    const char* language;
    const char* before;  // stored from an earlier start ("" = nothing)
    const char* stored;
  };
  const Case cases[] = {
      {"English", "", "US"}, {"Czech", "", "HK"}, {"Unknown", "", "Null"}, {"Russian", "Null", "RU"},
      {"English", "VN", "VN"},  // an earlier geocoded code survives
  };
  for (const Case& c : cases) {
    located.language = c.language;
    core::SaveLoadData::DeleteVar(GetCountryPlayer::nameVarCodeCountry);
    if (*c.before) core::SaveLoadData::SaveData(GetCountryPlayer::nameVarCodeCountry, c.before, true);
    EXPECT_EQ(StartOnce(), c.stored) << c.language << " after " << c.before;
    EXPECT_EQ(status, "location off");
  }
  EXPECT_EQ(located.fixed.StartCount(), 0);
  EXPECT_TRUE(geocoder.Received().empty());
}

// 1140 frames are 19 seconds, short of the limit; 122 more make 1262, about 21 seconds, and pass
// it. A service that stays Initializing is therefore still "locating" at the first check, while
// one that reports Failed has been given up by then. Both must end with the service stopped.
TEST_F(GetCountryPlayerTest, ALocationServiceThatNeverStartsIsGivenTwentySecondsThenStopped) {
  reply = platform::net::test::TestHttpServer::Response(200, Reply("OK", Component("FR", "country")));
  for (auto after : {platform::device::LocationStatus::Initializing, platform::device::LocationStatus::Failed}) {
    located.fixed.SetStatusAfterStart(after);
    platform::engine::Engine e;
    auto* country = e.CreateObject("Country")->AddComponent<GetCountryPlayer>();
    for (int frame = 0; frame < 19 * 60; ++frame) e.Frame(1.0 / 60);
    EXPECT_EQ(country->statusCheck, after == platform::device::LocationStatus::Failed ? "no location" : "locating");
    for (int frame = 0; frame < 2 * 60 + 2; ++frame) e.Frame(1.0 / 60);
    EXPECT_EQ(country->statusCheck, "no location");
    EXPECT_EQ(located.fixed.Status(), platform::device::LocationStatus::Stopped);
    GetCountryPlayer::checkedThisStart = false;
  }
  EXPECT_EQ(core::SaveLoadData::LoadData(GetCountryPlayer::nameVarCodeCountry, true), "US");
  EXPECT_TRUE(geocoder.Received().empty());
}

TEST_F(GetCountryPlayerTest, AStartThatFindsTheServiceLateStillAsksTheGeocoder) {
  reply = platform::net::test::TestHttpServer::Response(200, Reply("OK", Component("VN", "country")));
  located.fixed.SetStatusAfterStart(platform::device::LocationStatus::Initializing);
  platform::engine::Engine e;
  auto* country = e.CreateObject("Country")->AddComponent<GetCountryPlayer>();
  for (int frame = 0; frame < 5 * 60; ++frame) e.Frame(1.0 / 60);
  // The service comes up after 300 frames, 5 seconds into the twenty allowed, so the component
  // must still be watching its status.
  located.fixed.SetStatus(platform::device::LocationStatus::Running);
  for (int frame = 0; frame < 200 && country->statusCheck != "geocoded"; ++frame) {
    e.Frame(1.0 / 60);
    platform::net::HttpClient::FinishAll(20);
  }
  EXPECT_EQ(country->statusCheck, "geocoded");
  EXPECT_EQ(core::SaveLoadData::LoadData(GetCountryPlayer::nameVarCodeCountry, true), "VN");
  EXPECT_EQ(located.fixed.Status(), platform::device::LocationStatus::Stopped);
}

// The player changes the permission in the settings while the game runs.
TEST_F(GetCountryPlayerTest, LocationAllowedLaterInTheStartIsLookedUpThenAndForbiddenWhileStartingSendsNothing) {
  reply = platform::net::test::TestHttpServer::Response(200, Reply("OK", Component("VN", "country")));
  located.fixed.SetEnabledByUser(false);
  platform::engine::Engine e;
  auto* country = e.CreateObject("Country")->AddComponent<GetCountryPlayer>();
  const auto run = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      e.Frame(1.0 / 60);
      platform::net::HttpClient::FinishAll(20);
    }
  };
  run(3 * 60);
  EXPECT_EQ(country->statusCheck, "location off");
  EXPECT_EQ(located.fixed.StartCount(), 0);
  // Allowed, then forbidden again while the service is still starting: it is stopped unread.
  located.fixed.SetStatusAfterStart(platform::device::LocationStatus::Initializing);
  located.fixed.SetEnabledByUser(true);
  run(2);
  EXPECT_EQ(country->statusCheck, "locating");
  // The service becomes readable just as the permission goes, with no frame between, so an empty
  // request list shows that the permission is checked again before the position is sent.
  located.fixed.SetStatus(platform::device::LocationStatus::Running);
  located.fixed.SetEnabledByUser(false);
  run(90);
  EXPECT_EQ(country->statusCheck, "location off");
  EXPECT_EQ(located.fixed.Status(), platform::device::LocationStatus::Stopped);
  EXPECT_TRUE(geocoder.Received().empty());
  EXPECT_EQ(core::SaveLoadData::LoadData(GetCountryPlayer::nameVarCodeCountry, true), "US");
  // Allowed for good: the position is named within the same start, once.
  located.fixed.SetStatusAfterStart(platform::device::LocationStatus::Running);
  located.fixed.SetEnabledByUser(true);
  for (int frame = 0; frame < 200 && country->statusCheck != "geocoded"; ++frame) run(1);
  EXPECT_EQ(country->statusCheck, "geocoded");
  EXPECT_EQ(core::SaveLoadData::LoadData(GetCountryPlayer::nameVarCodeCountry, true), "VN");
  located.fixed.SetEnabledByUser(false);
  located.fixed.SetEnabledByUser(true);
  run(60);
  // One request in all, but two service starts: the first was cut off by the withdrawn permission,
  // the second led to VN. Switching the permission off and on after a finished lookup starts
  // nothing.
  EXPECT_EQ(geocoder.Received().size(), 1u);
  EXPECT_EQ(located.fixed.StartCount(), 2);
}

// The guard is the static checkedThisStart, shared by all objects of the class, so a second
// component finds it set on its first frame. The test does not clear the flag in between, as that
// would stand for a new start of the game.
TEST_F(GetCountryPlayerTest, TheStepsRunOncePerStartOfTheGame) {
  reply = platform::net::test::TestHttpServer::Response(200, Reply("OK", Component("FR", "country")));
  platform::engine::Engine e;
  e.CreateObject("Country")->AddComponent<GetCountryPlayer>();
  for (int frame = 0; frame < 10; ++frame) {
    e.Frame(1.0 / 60);
    platform::net::HttpClient::FinishAll(20);
  }
  auto* again = e.CreateObject("Again")->AddComponent<GetCountryPlayer>();  // the scene built a second time
  e.Frame(1.0 / 60);
  EXPECT_EQ(again->statusCheck, "done before");
  EXPECT_EQ(geocoder.Received().size(), 1u);
  EXPECT_EQ(located.fixed.StartCount(), 1);
}

}  // namespace
}  // namespace online::test
