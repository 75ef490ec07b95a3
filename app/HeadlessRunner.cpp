#include "app/HeadlessRunner.h"

#include "app/BotControls.h"
#include "core/GameStartup.h"
#include "core/Modules.h"
#include "platform/base/CheckedNumber.h"
#include "platform/base/Log.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StateReport.h"
#include "platform/net/HttpClient.h"
#include "platform/store/SettingsStore.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace app {
namespace {
constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
constexpr long long kDefaultFrames = 600;
constexpr int kNetworkWaitMs = 2000;

}  // namespace

HeadlessRunner::HeadlessRunner(Options opts) : options(std::move(opts)) {}

HeadlessRunner::~HeadlessRunner() {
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

  const std::vector<ScriptCommand> empty;
  const auto& commands = script ? script->Commands() : empty;
  // Without --frames a run lasts the default time, or as long as its script needs.
  long long frameLimit = options.frames >= 0 ? options.frames : kDefaultFrames;
  if (options.autoplay && options.frames < 0) frameLimit = std::numeric_limits<long long>::max();
  if (options.frames < 0 && !commands.empty()) {
    // The script's times were checked to fit when it was read.
    frameLimit = std::max(frameLimit, platform::ClampedToInt<long long>(std::ceil(commands.back().seconds * kFramesPerSecond)) + 2);
  }
  size_t next = 0;
  bool failed = false;
  for (frame = 0; frame < frameLimit && !quitRequested; ++frame) {
    const double now = static_cast<double>(frame) * kFrameSeconds;  // unscaled seconds since the start
    while (next < commands.size() && commands[next].seconds <= now + 1e-9 && !quitRequested) {
      failed |= !Execute(commands[next++]);
    }
    if (quitRequested) break;
    if (options.autoplay && !Autoplay()) break;
    for (auto& e : pendingEvents) {
      if (e.frame == frame) engine->GetInput().Queue(e.event);
    }
    std::erase_if(pendingEvents, [this](const TimedEvent& e) { return e.frame <= frame; });
    // Replies arrive in the frame after their request, as fast as the frames run: a slow service
    // holds a frame up for a moment at most, and a silent one is left to its own timeouts.
    platform::HttpClient::FinishAll(kNetworkWaitMs);
    engine->Frame(kFrameSeconds);
    if (session.QuitRequested()) quitRequested = true;  // the game's own quit button
    if (!GameStartup::sceneError.empty()) {
      std::fprintf(stderr, "plovantix: %s\n", GameStartup::sceneError.c_str());
      return 2;
    }
  }
  if (options.autoplay && options.runs > 1) std::printf("%s\n", AutoPlayer::Summary(bot.Runs()).c_str());
  WriteDump("end");
  const auto& t = engine->GetTime();
  std::FILE* out = dumpToStdout ? stderr : stdout;
  std::fprintf(out, "plovantix headless: scene %s, %lld frames, %.2f s of game time, seed %llu%s\n",
               engine->ActiveSceneName().c_str(), static_cast<long long>(t.frameCount), t.gameTime,
               static_cast<unsigned long long>(options.seed), failed ? ", a script command failed" : "");
  return failed ? 1 : 0;
}

bool HeadlessRunner::Autoplay() {
  const AutoPlayer::Action action = bot.Step(*engine, frame);
  if (!action.call.empty()) {
    ScriptCommand press;
    press.verb = ScriptVerb::Call;
    press.word = action.call;
    press.argument = action.argument;
    CallMethod(press);
  }
  if (action.gesture != BotGesture::None) QueueGesture(action.gesture, action.x, action.y);
  if (bot.RunEnded()) {
    const auto& runs = bot.Runs();
    std::printf("%s\n", AutoPlayer::Describe(runs.back(), static_cast<int>(runs.size())).c_str());
    std::fflush(stdout);
    if (static_cast<int>(runs.size()) >= options.runs || bot.StillRunning()) return false;
  }
  return true;
}

bool HeadlessRunner::Execute(const ScriptCommand& c) {
  switch (c.verb) {
    case ScriptVerb::Press: QueueAt(frame, engine::InputEventKind::PointerDown, c.x, c.y); return true;
    case ScriptVerb::Move: QueueAt(frame, engine::InputEventKind::PointerMove, c.x, c.y); return true;
    case ScriptVerb::Release: {
      const auto p = engine->GetInput().PointerPosition();
      QueueAt(frame, engine::InputEventKind::PointerUp, p.x, p.y);
      return true;
    }
    case ScriptVerb::Tap:
    case ScriptVerb::Swipe:
    case ScriptVerb::DoubleTap:
    case ScriptVerb::Key: QueueGesture(c); return true;
    case ScriptVerb::Call: return CallMethod(c);
    case ScriptVerb::Set: return ScriptSetField(*engine, c);
    case ScriptVerb::Dump: WriteDump(c.word); return true;
    case ScriptVerb::Quit: quitRequested = true; return true;
  }
  return true;
}

void HeadlessRunner::QueueAt(long long atFrame, engine::InputEventKind kind, float x, float y, engine::KeyCode key) {
  engine::InputEvent e;
  e.kind = kind;
  e.position = {x, y};
  e.key = key;
  pendingEvents.push_back({atFrame, e});
}

void HeadlessRunner::QueueGesture(const ScriptCommand& c) {
  using K = engine::InputEventKind;
  if (c.verb == ScriptVerb::Key) {
    QueueAt(frame, K::KeyDown, 0, 0, ScriptKeyCode(c.word));
    QueueAt(frame + 1, K::KeyUp, 0, 0, ScriptKeyCode(c.word));
    return;
  }
  BotGesture gesture = BotGesture::Tap;
  if (c.verb == ScriptVerb::DoubleTap) gesture = BotGesture::DoubleTap;
  if (c.verb == ScriptVerb::Swipe) {
    gesture = c.word == "left" ? BotGesture::Left : c.word == "right" ? BotGesture::Right
            : c.word == "up"   ? BotGesture::Up   : BotGesture::Down;
  }
  QueueGesture(gesture, c.x, c.y);
}

void HeadlessRunner::QueueGesture(BotGesture gesture, float x, float y) {
  GestureSteps steps;
  const int n = BotGestureSteps(gesture, static_cast<float>(options.screenWidth), static_cast<float>(options.screenHeight),
                                steps, {x, y});
  for (int i = 0; i < n; ++i) QueueAt(frame + steps[i].frameOffset, steps[i].kind, steps[i].position.x, steps[i].position.y);
}

bool HeadlessRunner::CallMethod(const ScriptCommand& c) {
  const auto dot = c.word.find('.');
  const std::string type = c.word.substr(0, dot), method = c.word.substr(dot + 1);
  const engine::ClassInfo* info = engine::ClassInfo::Find(type);
  const engine::MethodInfo* m = info ? info->FindMethod(method) : nullptr;
  if (!m) {
    std::fprintf(stderr, "plovantix: script line %d: %s has no method %s\n", c.line, type.c_str(), method.c_str());
    return false;
  }
  engine::Component* target = m->isStatic ? nullptr : engine->FindComponentByClass(type);
  if (!m->isStatic && !target) {
    std::fprintf(stderr, "plovantix: script line %d: no %s in the scene\n", c.line, type.c_str());
    return false;
  }
  const engine::Value argument = c.argument.empty() ? engine::Value() : engine::Value::FromText(c.argument);
  if (m->arity == 1 && c.argument.empty()) {
    std::fprintf(stderr, "plovantix: script line %d: %s needs an argument\n", c.line, c.word.c_str());
    return false;
  }
  if (!m->invoke(target, argument)) {
    std::fprintf(stderr, "plovantix: script line %d: '%s' does not fit %s\n", c.line, c.argument.c_str(), c.word.c_str());
    return false;
  }
  return true;
}

platform::Json HeadlessRunner::BuildDump(const std::string& label) const {
  platform::Json dump;
  dump["label"] = label;
  const auto& t = engine->GetTime();
  dump["time"] = {{"gameTime", t.gameTime},   {"unscaledTime", t.unscaledTime}, {"frameCount", t.frameCount},
                  {"timeScale", t.timeScale}, {"fixedTime", t.fixedTime}};
  dump["scene"] = engine->ActiveSceneName();
  platform::Json roots = platform::Json::array();
  for (size_t i = 0; i < engine->RootCount(); ++i) roots.push_back(engine->Root(i)->Name());
  dump["roots"] = std::move(roots);
  // What the interface shows, by the path of each object (a repeated path gets "#2", "#3" ...): the
  // texts on show, and the pictures on show with the name of their sprite ("" for none: a plain
  // rectangle of the picture's colour).
  platform::Json texts = platform::Json::object();
  platform::Json pictures = platform::Json::object();
  std::vector<std::pair<const engine::Object*, std::string>> open;
  for (size_t i = engine->RootCount(); i-- > 0;) open.emplace_back(engine->Root(i), engine->Root(i)->Name());
  while (!open.empty()) {
    auto [object, path] = open.back();
    open.pop_back();
    if (!object->ActiveInHierarchy()) continue;
    if (const auto* text = object->GetComponent<engine::Text>(); text && text->Enabled()) {
      std::string key = path;
      for (int n = 2; texts.contains(key); ++n) key = path + "#" + std::to_string(n);
      texts[key] = text->GetText();
    }
    if (const auto* image = object->GetComponent<engine::Image>(); image && image->Enabled()) {
      std::string key = path;
      for (int n = 2; pictures.contains(key); ++n) key = path + "#" + std::to_string(n);
      pictures[key] = image->GetSprite() ? image->GetSprite()->name : std::string();
    }
    for (size_t i = object->ChildCount(); i-- > 0;) open.emplace_back(object->Child(i), path + "/" + object->Child(i)->Name());
  }
  dump["texts"] = std::move(texts);
  platform::Json entries = platform::Json::object();
  for (const auto& [key, value] : store->Entries()) {
    if (auto* s = std::get_if<std::string>(&value)) entries[key] = *s;
    else entries[key] = std::get<std::int64_t>(value);
  }
  dump["store"] = std::move(entries);
  platform::Json pages = platform::Json::array();  // the pages on show
  for (const engine::Object* page : {Modules::containMainGame, Modules::containHighScore, Modules::containOpenBox,
                                     Modules::containAchievement, Modules::containShopItem, Modules::containHeroConstruct}) {
    if (page && page->ActiveInHierarchy()) pages.push_back(page->Name());
  }
  dump["pages"] = std::move(pages);
  dump["pictures"] = std::move(pictures);
  engine::StateReport::AddTo(dump);
  return dump;
}

void HeadlessRunner::WriteDump(const std::string& label) {
  if (!dumpFile) return;
  // Invalid UTF-8 in a stored text must not stop the dump: it is replaced, not thrown.
  const std::string line = BuildDump(label).dump(-1, ' ', false, platform::Json::error_handler_t::replace);
  std::fprintf(dumpFile, "%s\n", line.c_str());
  std::fflush(dumpFile);
}

}  // namespace app
