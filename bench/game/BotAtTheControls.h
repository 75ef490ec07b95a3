#pragma once
// The autoplay bot at a benchmark game's controls, as the headless runner plays it: its calls by
// name, and its gestures as the timed touches a finger would make.

#include "app/AutoPlayer.h"
#include "app/BotControls.h"
#include "app/ScriptPlayer.h"
#include "platform/engine/Engine.h"

#include <vector>

namespace bench::game {

class BotAtTheControls {
 public:
  BotAtTheControls(float width, float height) : width(width), height(height) { pending.reserve(64); }

  // The bot's turn before frame `frame`: what it calls now, and the touches of its gestures due now.
  void Play(platform::engine::Engine& engine, long long frame) {
    const app::AutoPlayer::Action action = bot.Step(engine, frame);
    if (!action.call.empty()) app::CallByName(engine, action.call, action.argument);
    if (action.gesture != app::BotGesture::None) {
      app::GestureSteps steps;
      const int n = app::BotGestureSteps(action.gesture, width, height, steps);
      for (int i = 0; i < n; ++i) pending.push_back({frame + steps[i].frameOffset, steps[i]});
    }
    for (const auto& p : pending) {
      if (p.frame != frame) continue;
      platform::engine::InputEvent e;
      e.kind = p.step.kind;
      e.position = p.step.position;
      engine.GetInput().Queue(e);
    }
    std::erase_if(pending, [frame](const Pending& p) { return p.frame <= frame; });
  }

  app::AutoPlayer bot;

 private:
  struct Pending {
    long long frame;
    app::GestureStep step;
  };
  float width, height;
  std::vector<Pending> pending;  // touches still to come
};

}  // namespace bench::game
