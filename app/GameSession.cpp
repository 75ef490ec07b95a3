/*
 * Builds a running game out of the options and takes it down again. Start opens the profile's
 * store first, because the later steps read their settings from it, then makes the device, the
 * services and finally the engine with its first scene. The session owns these objects, while the
 * game's code reaches many of them through static setters that hold plain pointers. The destructor
 * therefore removes the engine first and clears such pointers before the objects behind them go.
 * For addresses, an option comes before a stored setting, and a setting before the built-in
 * default.
 */
#include "app/GameSession.h"

#include "app/DevicePoll.h"
#include "app/GameScenes.h"
#include "core/GameIdentity.h"
#include "core/GameStartup.h"
#include "core/Modules.h"
#include "online/NetworkMagnager.h"
#include "meta/ADSController.h"
#include "meta/CallNotifications.h"
#include "meta/Recorder.h"
#include "meta/ShareAndRate.h"
#include "online/GetCountryPlayer.h"
#include "platform/device/FixedClock.h"
#include "platform/device/FixedLocationService.h"
#include "platform/device/LinuxDevice.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/rooms/RoomService.h"
#include "platform/engine/Time.h"
#include "platform/notify/DesktopNotifier.h"
#include "platform/notify/PendingReminders.h"
#include "platform/notify/SystemdUserTimers.h"
#include "platform/recorder/Mp4Recorder.h"
#include "platform/recorder/VideosFolder.h"
#include "platform/services/EmbeddedService.h"
#include "platform/services/LocalRelay.h"
#include "platform/social/GraphSocialNetwork.h"
#include "platform/store/SettingsStore.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace app {
namespace {
constexpr int kLastFlushWaitMs = 5000;
}  // namespace

// Defined here rather than in the header, which only forward-declares the types that the
// unique_ptr members hold; creating or destroying those members needs the complete types.
GameSession::GameSession() = default;

// Also runs after a Start that failed halfway, hence the checks on device and store; resetting an
// empty unique_ptr does nothing. Members not reset here, such as the ads, the reminders and the
// device, are freed after this body in the reverse order of their declaration, so moving a
// declaration in the header changes the teardown.
GameSession::~GameSession() {
  engine.reset();  // components may still write to the store while they are torn down
  online::NetworkMagnager::SetRoomService(nullptr);
  rooms.reset();    // after the engine: the match manager stops listening when it goes
  relay.reset();    // after the client, which closes its connection first
  meta::CallNotifications::SetService(nullptr);
  meta::ADSController::SetService(nullptr);
  core::Modules::SetSocialNetwork(nullptr);
  social.reset();
  meta::Recorder::SetService(nullptr);
  recorder.reset();  // waits for the last recording's file to be finished
  service.reset();  // the embedded service ends with the game
  // The service address and the geocoder strings are statics, which would otherwise keep their
  // values after the session has ended.
  core::Modules::SetServiceAddress("");
  online::GetCountryPlayer::linkGeocoder.clear();
  online::GetCountryPlayer::keyGeocoder.clear();
  if (device) core::Modules::SetDevice(nullptr);
  if (store) {
    // The last chance for changes that a full disk or another program's lock held back.
    if (!store->Flush(kLastFlushWaitMs)) {
      std::fprintf(stderr, "plovantix: the latest changes to the profile %s could not be saved\n", store->FilePath().c_str());
    }
    // Comes after the engine's teardown, because components look the store up through Current().
    // The store object itself is freed later, with the other members.
    platform::store::SettingsStore::SetCurrent(nullptr);
  }
}

// False until Start has made the device.
bool GameSession::QuitRequested() const { return device && device->QuitRequested(); }

void GameSession::WaitForShareHelpers() {
  if (device) device->Shares().WaitForHelpers();
}

// The order matters: StartAds and StartSocial read the address that StartService settles, and the
// first scene loads last so that its components find everything in place. A failure returns at
// once and leaves what was already set up to the destructor. GetEngine and Store dereference their
// pointers unchecked, so use them only after a successful Start.
bool GameSession::Start(const Options& options, std::string* error) {
  std::string message;
  const std::string profile =
      options.profile.empty() ? platform::store::SettingsStore::DefaultDirectory(core::GameIdentity::kProgramName) : options.profile;
  store = platform::store::SettingsStore::Open(profile, core::GameIdentity::kStoreApplicationId, &message);
  if (!store) {
    *error = message;
    return false;
  }
  platform::store::SettingsStore::SetCurrent(store.get());

  device = std::make_unique<platform::device::LinuxDevice>(profile);
  if (!options.deviceLanguage.empty()) device->SetLanguageOverride(options.deviceLanguage);
  if (!options.deviceId.empty()) device->SetIdentifierOverride(options.deviceId);
  // A scripted run without a window opens no browser unless it names one.
  if (options.browser) device->SetBrowserCommand(*options.browser);
  else if (options.headless) device->SetBrowserCommand("");
  // A year of 0 means that --today was not given, and the device keeps its own clock.
  if (options.todayYear > 0) {
    clock = std::make_unique<platform::device::FixedClock>(options.todayYear, options.todayMonth, options.todayDay, 12);
    device->SetClock(clock.get());
  }
  SetUpLocation(options);
  core::Modules::SetDevice(device.get());
  StartService(options, profile);
  StartRooms(options, profile);
  StartReminders(options, profile);
  StartAds();
  StartSocial(options);
  StartRecorder(options);

  engine = std::make_unique<platform::engine::Engine>();
  devicePoll = std::make_unique<DevicePoll>(*device);
  // The engine gets a plain pointer; the session keeps the poll object, which is declared before
  // the engine and so outlives it.
  engine->AddSystem(devicePoll.get());
  // Seeded before any scene loads, so that random numbers drawn during loading follow --seed too.
  engine->GetRandom().Seed(options.seed);
  engine->GetInput().SetScreenSize(options.screenWidth, options.screenHeight);
  if (!RegisterGameScenes(*engine, error)) return false;
  const std::string first = options.scene.empty() ? FirstSceneName(*engine) : options.scene;
  // Catches a misspelt --scene before anything is loaded.
  if (!engine->HasScene(first)) {
    *error = "no scene is named " + first;
    return false;
  }
  engine->LoadSceneNow(first);
  // LoadSceneNow's call gives no result here; a scene that could not be built is known by the text
  // left in this static.
  if (!core::GameStartup::sceneError.empty()) {
    *error = core::GameStartup::sceneError;
    return false;
  }
  return true;
}

// Needs the store and the device, so Start calls it after both exist. A malformed GeocoderUrl
// setting is logged and leaves the geocoder's address empty, while the address from --geocoder is
// taken without a check here.
void GameSession::SetUpLocation(const Options& options) {
  std::string geocoder = options.geocoder;
  if (geocoder.empty()) {
    const std::string setting = store->GetString("GeocoderUrl");
    if (IsServiceAddress(setting)) geocoder = setting;
    else if (!setting.empty()) platform::base::Log(platform::base::LogLevel::Warning, "the GeocoderUrl setting is not an http or https address; left out");
  }
  online::GetCountryPlayer::linkGeocoder = geocoder;
  online::GetCountryPlayer::keyGeocoder = store->GetString("GeocoderKey");
  // An empty or malformed setting parses to nullopt, just as if no position were given;
  // "48.5,7.25" gives latitude 48.5 and longitude 7.25.
  const auto position = options.location ? options.location : ParsePosition(store->GetString("Location"));
  if (!position) return;  // the device's own: no location service
  location = std::make_unique<platform::device::FixedLocationService>(position->first, position->second);
  // Either source is enough. With neither, the service is still installed but switched off, which
  // differs from having no service at all.
  location->SetEnabledByUser(options.allowLocation || core::Modules::StoredAllowLocation() == 1);
  device->SetLocationService(location.get());
}

namespace {
// A server program installed next to the game, or in the build tree's server/<folder>/ beside app/.
std::string FindServerExecutable(const char* name, const char* folderInBuild) {
  // The link leads to the running program's own file, so the search does not depend on the working
  // directory. For build/app/plovantix and the folder "services" it tries build/app/ first and
  // then build/server/services/.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  const std::filesystem::path folder = self.parent_path();
  // The overload with an error code makes a missing candidate count as false instead of throwing;
  // the first match wins.
  for (const auto& candidate : {folder / name, folder / ".." / "server" / folderInBuild / name}) {
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.lexically_normal().string();
  }
  return "";
}
}  // namespace

std::string GameSession::FindServiceExecutable() { return FindServerExecutable("plovantix-services", "services"); }

std::string GameSession::FindRelayExecutable() { return FindServerExecutable("plovantix-rooms", "rooms"); }

// A --screenshot run counts as windowless even without --headless, so it leaves no timers behind
// in the user's systemd.
void GameSession::StartReminders(const Options& options, const std::string& profile) {
  const bool window = !options.headless && options.screenshot.empty();
  if (window) notifier = std::make_unique<platform::notify::DesktopNotifier>(core::GameIdentity::kProductName);
  if (window && platform::notify::SystemdUserTimers::UserManagerRuns()) {
    platform::notify::SystemdUserTimers::Settings settings;
    settings.unitPrefix = core::GameIdentity::kProgramName;
    settings.appName = core::GameIdentity::kProductName;
    reminders = std::make_unique<platform::notify::SystemdUserTimers>(std::move(settings));
  } else {
    // The notifier is null without a window. With a window but no user manager it is set, and
    // being declared before the reminders it outlives them.
    reminders = std::make_unique<platform::notify::PendingReminders>((std::filesystem::path(profile) / "reminders.json").string(),
                                                             notifier.get());
  }
  meta::CallNotifications::SetService(reminders.get());
}

// Must follow StartService. Without a service the catalogue address stays unset and only the
// fallback file is given.
void GameSession::StartAds() {
  platform::ads::HouseAdNetwork::Settings settings;
  if (!serviceAddress.empty()) {
    settings.catalogueAddress = serviceAddress + (serviceAddress.back() == '/' ? "" : "/") + "sponsors.json";
  }
  settings.fallbackFile = core::GameStartup::DefaultContentDir() + "/services/pages/sponsors.json";
  // Ads count the time the player sees, which runs on while the game stands paused.
  settings.clock = [] { return platform::engine::Time::UnscaledTime(); };
  // Holds a plain device pointer, which stays valid because the device is declared before the ads
  // and is destroyed after them.
  settings.openUrl = [device = device.get()](const std::string& url) { return device->OpenUrl(url); };
  ads = std::make_unique<platform::ads::HouseAdNetwork>(std::move(settings));
  meta::ADSController::SetService(ads.get());
}

void GameSession::StartSocial(const Options& options) {
  // Returning here leaves the game without a social network; Start does not treat that as an
  // error.
  if (!options.social || serviceAddress.empty()) return;
  const std::string graph = serviceAddress + (serviceAddress.back() == '/' ? "" : "/") + "social/";
  // A share is told once the share sheet's helper has ended, frames later.
  auto share = [device = device.get()](const std::string& subject, const std::string& text,
                                        platform::social::GraphSocialNetwork::ShareDone done) {
    // `done` moves into the device's callback because this call returns before the outcome is
    // known. The callback turns the device's outcome into the network's own result type, and an
    // empty `done` is skipped.
    device->ShareText(subject, text, [done = std::move(done)](const platform::device::ShareOutcome& outcome) {
      if (done) done({outcome.shared, outcome.message});
    });
  };
  social = std::make_unique<platform::social::GraphSocialNetwork>(graph, device->UniqueIdentifier(), std::move(share));
  core::Modules::SetSocialNetwork(social.get());
}

void GameSession::StartRecorder(const Options& options) {
  // A window always draws, and a headless run draws only for --record. In the remaining case,
  // headless without --record, VideoRecorder() stays null.
  const bool drawn = !options.headless || !options.record.empty();
  if (!drawn) return;  // the game's own stand-in says that recording is not possible
  platform::recorder::Mp4Recorder::Settings settings;
  settings.folder = platform::recorder::FindVideosFolder();
  settings.firstFile = options.record;
  settings.filePrefix = core::GameIdentity::kProgramName;
  // --browser wins even when its text is empty; otherwise a window uses xdg-open and a headless
  // run has no opener. With an empty opener, openPath is left unset.
  const std::string opener = options.browser ? *options.browser : options.headless ? "" : "xdg-open";
  if (!opener.empty()) {
    settings.openPath = [opener, device = device.get()](const std::string& path) {
      return device->Launcher().Launch({opener, path});
    };
  }
  // The path goes to the share sheet, whose outcome the player sees (copied, or the text to copy by hand).
  settings.sharePath = [](const std::string& path) {
    meta::ShareAndRate::ShareText(core::GameIdentity::kProductName, path);
    return true;
  };
  recorder = std::make_unique<platform::recorder::Mp4Recorder>(std::move(settings));
  // Frames are sized by --screen, 480 by 800 by default, the same numbers the engine's input gets.
  recorder->SetFrameSize(options.screenWidth, options.screenHeight);
  meta::Recorder::SetService(recorder.get());
}

// Tries --service, then a well-formed ServiceUrl setting, then the embedded service. A malformed
// setting is passed over without a message and leads to the embedded service.
void GameSession::StartService(const Options& options, const std::string& profile) {
  serviceAddress = options.service;
  if (serviceAddress.empty()) {
    const std::string setting = store->GetString("ServiceUrl");
    if (IsServiceAddress(setting)) serviceAddress = setting;
  }
  if (serviceAddress.empty()) {
    platform::services::EmbeddedService::Options launch;
    launch.executable = FindServiceExecutable();
    launch.dataDir = (std::filesystem::path(profile) / "services").string();
    launch.logFile = (std::filesystem::path(profile) / "services.log").string();
    launch.startTimeout = std::chrono::milliseconds(5000);
    launch.stopTimeout = std::chrono::milliseconds(3000);
    // A missing program is put into `error` in advance, which skips the launch and gives the
    // warning below its text. Either failure leaves the address empty, and the game starts without
    // a leaderboard.
    std::string error = launch.executable.empty() ? "plovantix-services is not next to the game" : "";
    if (error.empty()) service = platform::services::EmbeddedService::Start(launch, error);
    if (service) {
      serviceAddress = service->BaseUrl();
    } else {
      platform::base::LogF(platform::base::LogLevel::Warning, "no leaderboard service: %s", error.c_str());
    }
  }
  // Comes before the loop, so that links named in the settings are written last and win.
  core::Modules::SetServiceAddress(serviceAddress);
  // The game's page (rated and shared), its icon and the privacy policy are the service's pages
  // unless a setting names other addresses.
  for (auto [key, link] : {std::pair{"StorePageUrl", &core::Modules::linkChange}, {"GameIconUrl", &core::Modules::linkIconGame},
                           {"PrivacyPolicyUrl", &core::Modules::linkPrivacyPolicy}}) {
    const std::string setting = store->GetString(key);
    if (setting.empty()) continue;
    if (!IsServiceAddress(setting)) {
      platform::base::LogF(platform::base::LogLevel::Warning, "the %s setting is not an http or https address; left out", key);
      continue;
    }
    *link = setting;
    // Comparing the pointers picks out the StorePageUrl entry, the one setting that also empties
    // linkStoreGame.
    if (link == &core::Modules::linkChange) core::Modules::linkStoreGame.clear();
  }
}

std::unique_ptr<platform::services::LocalRelay> GameSession::StartLocalRelay(const std::string& endpoint,
                                                                           const std::string& executable,
                                                                           const std::string& logFile) {
  const std::size_t colon = endpoint.rfind(':');
  const std::string host = colon == std::string::npos ? "" : endpoint.substr(0, colon);
  std::uint16_t port = 0;
  if ((host != "127.0.0.1" && host != "localhost") || !IsRoomsAddress(endpoint)) return nullptr;  // not this machine's
  std::from_chars(endpoint.data() + colon + 1, endpoint.data() + endpoint.size(), port);
  platform::services::LocalRelay::Options launch;
  launch.executable = executable;
  launch.port = port;
  launch.logFile = logFile;
  std::string error;
  // Null with an empty `error` means that a relay already answers on the port; only a filled
  // `error` is logged.
  auto started = platform::services::LocalRelay::StartUnlessAnswering(launch, error);
  if (!error.empty()) platform::base::LogF(platform::base::LogLevel::Warning, "no local room relay: %s", error.c_str());
  return started;
}

// An endpoint from --rooms or from a valid setting is used as it stands, and no relay is started
// for it, even when it names this machine. A malformed setting is logged and then treated as
// unset.
void GameSession::StartRooms(const Options& options, const std::string& profile) {
  roomsEndpoint = options.rooms;
  if (roomsEndpoint.empty()) {
    const std::string setting = store->GetString("RoomsAddress");
    if (IsRoomsAddress(setting)) roomsEndpoint = setting;
    else if (!setting.empty()) platform::base::LogF(platform::base::LogLevel::Warning, "the RoomsAddress setting is not HOST:PORT; left out");
  }
  if (roomsEndpoint.empty()) {
    roomsEndpoint = platform::rooms::RoomServiceSettings{}.endpoints.front();
    // Two games on one desktop race out of the box: the first one brings the relay.
    const bool window = !options.headless && options.screenshot.empty();
    // The result may be null without harm to the set-up: the client below is created either way,
    // with the same endpoint.
    if (window) relay = StartLocalRelay(roomsEndpoint, FindRelayExecutable(), (std::filesystem::path(profile) / "rooms.log").string());
  }
  platform::rooms::RoomServiceSettings settings;
  settings.endpoints = {roomsEndpoint};
  rooms = platform::rooms::CreateWebSocketRoomService(std::move(settings));
  online::NetworkMagnager::SetRoomService(rooms.get());
}

}  // namespace app
