#include "app/HeadlessRunner.h"

#include "core/GameStartup.h"
#include "core/Modules.h"
#include "platform/base/CheckedNumber.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StateReport.h"
#include "platform/net/HttpClient.h"
#include "platform/store/SettingsStore.h"
#include "platform/render/Sprite.h"
#include "platform/render/TestCard.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace app {
namespace {
constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
constexpr long long kDefaultFrames = 600;
constexpr int kNetworkWaitMs = 2000;

}  // namespace

HeadlessRunner::HeadlessRunner(Options opts, std::unique_ptr<FrameDrawer> frameDrawer)
    : options(std::move(opts)), drawer(std::move(frameDrawer)) {}

HeadlessRunner::~HeadlessRunner() {
  drawer.reset();
  if (dumpFile && !dumpToStdout) std::fclose(dumpFile);
}

int HeadlessRunner::Run() {
  std::optional<Script> script;
  if (!options.script.empty()) {
    std::string error;
    script = Script::Load(options.script, &error);
    if (!script) {
      std::fprintf(stderr, "plovantix: %s\n", error.c_str());
      return 2;
    }
  }
  if (!options.dump.empty()) {
    if (options.dump == "-") {
      dumpFile = stdout;
      dumpToStdout = true;
    } else if (!(dumpFile = std::fopen(options.dump.c_str(), "w"))) {
      std::fprintf(stderr, "plovantix: cannot write the dump file %s: %s\n", options.dump.c_str(), std::strerror(errno));
      return 2;
    }
  }
  std::string error;
  if (!session.Start(options, &error)) {
    std::fprintf(stderr, "plovantix: %s\n", error.c_str());
    return 2;
  }
  engine = &session.GetEngine();
  store = &session.Store();
  if (drawer && !drawer->Open(session, options.screenWidth, options.screenHeight, &error)) {
    std::fprintf(stderr, "plovantix: the frames cannot be drawn off-screen for --record: %s\n", error.c_str());
    return 2;
  }
  player = std::make_unique<ScriptPlayer>(*engine, options.screenWidth, options.screenHeight,
                                          [this](const ScriptCommand& c) {
                                            WriteDump(c.word);
                                            return true;
                                          });
  player->SetScript(script ? &*script : nullptr);

  // Without --frames a run lasts the default time, or as long as its script needs.
  long long frameLimit = options.frames >= 0 ? options.frames : kDefaultFrames;
  if (options.autoplay && options.frames < 0) frameLimit = std::numeric_limits<long long>::max();
  if (options.frames < 0 && script && !script->Commands().empty()) {
    // The script's times were checked to fit when it was read.
    frameLimit = std::max(frameLimit,
                          platform::base::ClampedToInt<long long>(std::ceil(script->Commands().back().seconds * kFramesPerSecond)) + 2);
  }
  bot.online = options.online;
  // A race keeps to the clock of the other player: frames then take their sixtieth of a second.
  const bool realTime = options.online || !options.rooms.empty();
  const auto begin = std::chrono::steady_clock::now();
  for (frame = 0; frame < frameLimit; ++frame) {
    if (realTime) std::this_thread::sleep_until(begin + std::chrono::microseconds(static_cast<long long>(static_cast<double>(frame) * 1e6 / kFramesPerSecond)));
    player->PlayDue(frame);
    if (player->QuitRequested()) break;
    if (options.autoplay && !Autoplay()) break;
    player->DeliverDue(frame);
    // Replies arrive in the frame after their request, as fast as the frames run: a slow service
    // holds a frame up for a moment at most, and a silent one is left to its own timeouts.
    platform::net::HttpClient::FinishAll(kNetworkWaitMs);
    session.WaitForShareHelpers();  // a share sheet's helper likewise, up to its own timeout
    engine->Frame(kFrameSeconds);
    // No renderer here: render targets that are read back show the test card of this frame.
    platform::render::TestCard::RenderTargets(*engine, static_cast<std::uint32_t>(frame));
    if (drawer) drawer->Draw(*engine, kFrameSeconds);
    if (session.QuitRequested()) break;  // the game's own quit button
    if (!core::GameStartup::sceneError.empty()) {
      std::fprintf(stderr, "plovantix: %s\n", core::GameStartup::sceneError.c_str());
      return 2;
    }
  }
  if (options.autoplay && options.runs > 1) std::printf("%s\n", AutoPlayer::Summary(bot.Runs()).c_str());
  if (drawer) drawer->Finish();
  WriteDump("end");
  const auto& t = engine->GetTime();
  std::FILE* out = dumpToStdout ? stderr : stdout;
  std::fprintf(out, "plovantix headless: scene %s, %lld frames, %.2f s of game time, seed %llu%s\n",
               engine->ActiveSceneName().c_str(), static_cast<long long>(t.frameCount), t.gameTime,
               static_cast<unsigned long long>(options.seed), player->Failed() ? ", a script command failed" : "");
  return player->Failed() ? 1 : 0;
}

bool HeadlessRunner::Autoplay() {
  const AutoPlayer::Action action = bot.Step(*engine, frame);
  std::string problem;
  if (!action.call.empty() && !CallByName(*engine, action.call, action.argument, &problem)) {
    std::fprintf(stderr, "plovantix: autoplay: %s\n", problem.c_str());
  }
  if (action.gesture != BotGesture::None) player->QueueGesture(action.gesture, action.x, action.y, frame);
  if (bot.RunEnded()) {
    const auto& runs = bot.Runs();
    std::printf("%s\n", AutoPlayer::Describe(runs.back(), static_cast<int>(runs.size())).c_str());
    std::fflush(stdout);
    if (static_cast<int>(runs.size()) >= options.runs || bot.StillRunning()) return false;
  }
  return true;
}

platform::data::Json HeadlessRunner::BuildDump(const std::string& label) const {
  platform::data::Json dump;
  dump["label"] = label;
  const auto& t = engine->GetTime();
  dump["time"] = {{"gameTime", t.gameTime},   {"unscaledTime", t.unscaledTime}, {"frameCount", t.frameCount},
                  {"timeScale", t.timeScale}, {"fixedTime", t.fixedTime}};
  dump["scene"] = engine->ActiveSceneName();
  platform::data::Json roots = platform::data::Json::array();
  for (size_t i = 0; i < engine->RootCount(); ++i) roots.push_back(engine->Root(i)->Name());
  dump["roots"] = std::move(roots);
  // What the interface shows, by the path of each object (a repeated path gets "#2", "#3" ...): the
  // texts on show, and the pictures on show with the name of their sprite ("" for none: a plain
  // rectangle of the picture's colour).
  platform::data::Json texts = platform::data::Json::object();
  platform::data::Json pictures = platform::data::Json::object();
  std::vector<std::pair<const platform::engine::Object*, std::string>> open;
  for (size_t i = engine->RootCount(); i-- > 0;) open.emplace_back(engine->Root(i), engine->Root(i)->Name());
  while (!open.empty()) {
    auto [object, path] = open.back();
    open.pop_back();
    if (!object->ActiveInHierarchy()) continue;
    if (const auto* text = object->GetComponent<platform::ui::Text>(); text && text->Enabled()) {
      std::string key = path;
      for (int n = 2; texts.contains(key); ++n) key = path + "#" + std::to_string(n);
      texts[key] = text->GetText();
    }
    if (const auto* image = object->GetComponent<platform::ui::Image>(); image && image->Enabled()) {
      std::string key = path;
      for (int n = 2; pictures.contains(key); ++n) key = path + "#" + std::to_string(n);
      pictures[key] = image->GetSprite() ? image->GetSprite()->name : std::string();
    }
    for (size_t i = object->ChildCount(); i-- > 0;) open.emplace_back(object->Child(i), path + "/" + object->Child(i)->Name());
  }
  dump["texts"] = std::move(texts);
  platform::data::Json entries = platform::data::Json::object();
  for (const auto& [key, value] : store->Entries()) {
    if (auto* s = std::get_if<std::string>(&value)) entries[key] = *s;
    else entries[key] = std::get<std::int64_t>(value);
  }
  dump["store"] = std::move(entries);
  platform::data::Json pages = platform::data::Json::array();  // the pages on show
  for (const platform::engine::Object* page : {core::Modules::containMainGame, core::Modules::containHighScore, core::Modules::containOpenBox,
                                     core::Modules::containAchievement, core::Modules::containShopItem, core::Modules::containHeroConstruct}) {
    if (page && page->ActiveInHierarchy()) pages.push_back(page->Name());
  }
  dump["pages"] = std::move(pages);
  dump["pictures"] = std::move(pictures);
  platform::engine::StateReport::AddTo(dump);
  return dump;
}

void HeadlessRunner::WriteDump(const std::string& label) {
  if (!dumpFile) return;
  // Invalid UTF-8 in a stored text must not stop the dump: it is replaced, not thrown.
  const std::string line = BuildDump(label).dump(-1, ' ', false, platform::data::Json::error_handler_t::replace);
  std::fprintf(dumpFile, "%s\n", line.c_str());
  std::fflush(dumpFile);
}

}  // namespace app
