/*
 * Gives the engine tests components with observable effects and a helper that advances time in
 * fixed frames. Each component registers methods or fields under string names, which is what lets
 * delayed calls find them. A test reads the results from the public members, or from a log that it
 * owns and hands to the recorder.
 */
#pragma once
// Small components that record what the engine does to them.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

#include <string>
#include <vector>

namespace platform::engine::test {

// Every callback appends "<tag>.<callback>" to a shared log.
class Recorder : public engine::Behaviour<Recorder> {
 public:
  static constexpr const char* kClassName = "Recorder";
  static void Register(engine::ClassBuilder<Recorder>& b) {
    b.Method("Ping", &Recorder::Ping);
    b.Method("Add", &Recorder::Add);
    b.Field("tag", &Recorder::tag);
    b.Field("total", &Recorder::total);
  }

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Ping() { Note("Ping"); }
  // The total changes before the note is written, and the note carries the amount: Add(7) logs
  // "r.Add7" under the default tag.
  void Add(int amount) { total += amount; Note("Add" + std::to_string(amount)); }

  void Note(const std::string& what) {
    // Without a log the callbacks do nothing, so a test may use the component for its total alone.
    if (log) log->push_back(tag + "." + what);
  }

  std::string tag = "r";
  int total = 0;
  // Not owned. It must outlive the component, because OnDisable and OnDestroy write to it during
  // teardown.
  std::vector<std::string>* log = nullptr;
};

// Counts frames and physics steps without logging.
class Counter : public engine::Behaviour<Counter> {
 public:
  static constexpr const char* kClassName = "Counter";
  static void Register(engine::ClassBuilder<Counter>& b) {
    // Update and FixedUpdate are left unregistered, and a delayed-call test relies on that.
    b.Method("Tick", &Counter::Tick);
    b.Field("frames", &Counter::frames);
    b.Field("steps", &Counter::steps);
    b.Field("ticks", &Counter::ticks);
  }
  void Update() override { ++frames; }
  void FixedUpdate() override { ++steps; }
  void Tick() { ++ticks; }

  int frames = 0;
  int steps = 0;
  int ticks = 0;
};

// Holds references that a copy must remap.
class Linker : public engine::Behaviour<Linker> {
 public:
  static constexpr const char* kClassName = "Linker";
  static void Register(engine::ClassBuilder<Linker>& b) {
    b.Ref("target", &Linker::target);
    b.Ref("counter", &Linker::counter);
    b.RefList("many", &Linker::many);
  }
  engine::Object* target = nullptr;
  Counter* counter = nullptr;
  std::vector<engine::Object*> many;
};

// One frame of exactly 1/60 s.
inline void Tick(engine::Engine& e, int frames = 1) {
  // Sixty calls add up to one second of unscaled time.
  for (int i = 0; i < frames; ++i) e.Frame(1.0 / 60.0);
}

}  // namespace platform::engine::test
