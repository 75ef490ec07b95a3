/*
 * Finds the country code that leaderboard requests send, in a coroutine started at most once per
 * process. Start launches FindCountry, which stores a guess from the device language, waits for
 * location permission, takes one position fix and sends it to a geocoder; CountryFromGeocode then
 * picks the code out of the XML answer. Update polls the HTTP client for that request. Each early
 * exit keeps the code stored so far and leaves its reason in statusCheck, which the state report
 * shows beside the code.
 */
#include "online/GetCountryPlayer.h"

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "platform/data/Xml.h"
#include "platform/device/Device.h"
#include "platform/device/LocationService.h"
#include "platform/engine/StateReport.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace online {
namespace {
// Sent to the leaderboard service as they are; several are not the country of the language.
constexpr std::array<std::pair<std::string_view, std::string_view>, 44> COUTRY_CODES = {{
    {"Afrikaans", "ZA"}, {"Arabic", "SA"}, {"Basque", "US"}, {"Belarusian", "BY"}, {"Bulgarian", "BJ"},
    {"Catalan", "ES"}, {"Chinese", "CN"}, {"Czech", "HK"}, {"Danish", "DK"}, {"Dutch", "BE"}, {"English", "US"},
    {"Estonian", "EE"}, {"Faroese", "FU"}, {"Finnish", "FI"}, {"French", "FR"}, {"German", "DE"}, {"Greek", "JR"},
    {"Hebrew", "IL"}, {"Hungarian", "HU"}, {"Icelandic", "IS"}, {"Indonesian", "ID"}, {"Italian", "IT"},
    {"Japanese", "JP"}, {"Korean", "KR"}, {"Latvian", "LV"}, {"Lithuanian", "LT"}, {"Norwegian", "NO"},
    {"Polish", "PL"}, {"Portuguese", "PT"}, {"Romanian", "RO"}, {"Russian", "RU"}, {"Serbo-Croatian", "SP"},
    {"Slovak", "SK"}, {"Slovenian", "SI"}, {"Spanish", "ES"}, {"Swedish", "SE"}, {"Thai", "TH"}, {"Turkish", "TR"},
    {"Ukrainian", "UA"}, {"Vietnamese", "VN"}, {"Chinese (simplified)", "CN"}, {"Chinese (traditional)", "CN"},
    {"Unknown", "Null"}, {"", "Null"},
}};

std::string_view Trimmed(std::string_view text) {
  // The result is a view into the caller's text and must not outlive it. For " OK\n" begin is 1
  // and the last kept character is at 2, so 2 - 1 + 1 = 2 characters remain.
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// The shortest text that reads back as the same float, with a point whatever the locale.
std::string FloatText(float value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
  return std::string(buffer.data(), result.ptr);
}
}  // namespace

void GetCountryPlayer::Register(platform::engine::ClassBuilder<GetCountryPlayer>& b) {
  b.StaticField("nameVarCodeCountry", &nameVarCodeCountry);
  b.StaticField("linkGeocoder", &linkGeocoder);
  b.StaticField("checkedThisStart", &checkedThisStart);
  b.Field("maxWaitLocation", &GetCountryPlayer::maxWaitLocation);
  b.Field("maxTimeGeocode", &GetCountryPlayer::maxTimeGeocode);
  b.ReportedField("statusCheck", &GetCountryPlayer::statusCheck);
}

void GetCountryPlayer::Awake() {
  // The lambda reads the stored code and statusCheck when it is called, not now. It holds this,
  // which is why OnDestroy has to remove the section.
  platform::engine::StateReport::SetSection("country", [this] {
    return platform::data::Json{{"code", core::SaveLoadData::LoadData(nameVarCodeCountry, true)}, {"status", statusCheck}};
  });
}

void GetCountryPlayer::OnDestroy() { platform::engine::StateReport::RemoveSection("country"); }

void GetCountryPlayer::Start() {
  if (checkedThisStart) {
    statusCheck = "done before";
    return;
  }
  // Static and set before the routine runs, so a later instance does not repeat the search even
  // when this one ends without a country.
  checkedThisStart = true;
  StartRoutine(FindCountry());
}

void GetCountryPlayer::Update() { http.Poll(); }

platform::engine::Routine GetCountryPlayer::FindCountry() {
  // 1. The language's guess, only while nothing better is stored.
  const std::string stored = core::SaveLoadData::LoadData(nameVarCodeCountry, true);
  // "Null" is what ToCountryCode gives for a language outside the table, so it counts as nothing
  // stored and is guessed again at the next start.
  if (stored.empty() || stored == "Null") {
    core::SaveLoadData::SaveData(nameVarCodeCountry, ToCountryCode(core::Modules::DeviceLanguage()), true);
  }
  // 2. The user's permission. Without it the steps wait: a player who allows the location in the
  // settings later in this start has the country looked up at once.
  platform::device::LocationService* location = core::Modules::device ? &core::Modules::device->Location() : nullptr;
  if (!location) {
    statusCheck = "location off";
    co_return;
  }
  // Each pass waits for permission, starts the service and leaves the loop only if permission
  // still holds afterwards. A refusal in the meantime leads back to waiting, with a fresh count of
  // waits.
  for (;;) {
    if (!location->IsEnabledByUser()) {
      statusCheck = "location off";
      co_await platform::engine::WaitUntil{[location] { return location->IsEnabledByUser(); }};
    }
    // 3. The service gets 20 s to start.
    statusCheck = "locating";
    location->Start();
    // The status is tested before each one-second wait, so a service ready after 2.5 s is noticed
    // at about 3 s. Unscaled time lets the count go on while the game's time scale is zero.
    for (int waits = 0; waits < maxWaitLocation && location->Status() == platform::device::LocationStatus::Initializing; ++waits) {
      co_await platform::engine::WaitSecondsUnscaled{1.0f};
    }
    if (location->IsEnabledByUser()) break;
    location->Stop();  // forbidden while the service started: its position goes nowhere
  }
  // Covers both a service that failed and one still initializing when the waits ran out.
  if (location->Status() != platform::device::LocationStatus::Running) {
    location->Stop();
    statusCheck = "no location";
    co_return;
  }
  // 4. The last fix, then the service is no longer needed.
  const platform::device::LocationFix fix = location->LastFix();
  location->Stop();
  if (!fix.valid || linkGeocoder.empty()) {
    statusCheck = fix.valid ? "no geocoder" : "no location";
    co_return;
  }
  // 5. and 6. The geocoder's answer replaces the guess when it names a country.
  statusCheck = "geocoding";
  platform::net::HttpLimits limits = http.Limits();
  limits.maxReplyBytes = kMaxGeocodeReply;
  // With the default, 20 s become 20000 ms. The connect limit is then lowered to this total if it
  // was longer.
  limits.totalTimeoutMs = static_cast<long>(maxTimeGeocode * 1000.0f);
  limits.connectTimeoutMs = std::min(limits.connectTimeoutMs, limits.totalTimeoutMs);
  http.SetLimits(limits);
  auto request = http.Get(GeocodeUrl(linkGeocoder, static_cast<float>(fix.latitude), static_cast<float>(fix.longitude),
                                     keyGeocoder));
  co_await platform::engine::WaitFor(request);
  if (request->HasError()) {
    statusCheck = "geocoder failed";
    co_return;
  }
  const std::string code = CountryFromGeocode(request->Text());
  if (code.empty()) {
    statusCheck = "no country";
    co_return;
  }
  core::SaveLoadData::SaveData(nameVarCodeCountry, code, true);
  statusCheck = "geocoded";
}

std::string GetCountryPlayer::ToCountryCode(std::string_view language) {
  for (const auto& [name, code] : COUTRY_CODES) {
    if (name == language) return std::string(code);
  }
  return "Null";
}

bool GetCountryPlayer::IsCountryCode(std::string_view code) {
  // The length is tested first, which keeps both index reads in range; "us" and "USA" are refused.
  return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

std::string GetCountryPlayer::CountryFromGeocode(std::string_view reply) {
  platform::data::Xml xml;
  if (!xml.LoadText(reply, nullptr, kMaxGeocodeReply)) return "";
  const platform::data::XmlElement status = xml.FindFirst("status");
  if (!status.IsValid() || Trimmed(status.Text()) != "OK") return "";
  for (const platform::data::XmlElement& component : xml.FindFirst("result").Children()) {
    if (component.Name() != "address_component") continue;
    std::string candidate;  // this component's own short name, none carried over from another
    bool country = false;
    // The types may come before or after the short name, so nothing is decided until all parts are
    // read. With short_name "FR" and types "country" and "political" the result is "FR".
    for (const platform::data::XmlElement& part : component.Children()) {
      if (part.Name() == "short_name") {
        candidate = Trimmed(part.Text());
      } else if (part.Name() == "type" && Trimmed(part.Text()) == "country") {
        country = true;
      }
    }
    // The first country component settles the answer: if its name is no valid code, later
    // components are not tried.
    if (country) return IsCountryCode(candidate) ? candidate : "";
  }
  return "";
}

// With base "x//", 48.5, 2.25 and no key this gives
// "x/maps/api/geocode/xml?latlng=48.5,2.25&sensor=true". The key is encoded because a character
// such as & in it would otherwise end the parameter.
std::string GetCountryPlayer::GeocodeUrl(std::string_view base, float latitude, float longitude, std::string_view key) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  std::string url(base);
  url += "/maps/api/geocode/xml?latlng=" + FloatText(latitude) + "," + FloatText(longitude) + "&sensor=true";
  if (!key.empty()) url += "&key=" + platform::net::FormEncodeComponent(key);
  return url;
}
}  // namespace online
