#pragma once
// The autoplay bot of the headless runner. It plays with what a player has: it looks ahead along
// the three lanes (ray casts from the runner forward, at foot, waist and head height) and answers
// with swipes and double taps, which the runner queues into the same touch path as a person's finger.
// Between runs it taps through what a player taps (play, decline the offer, close the welcome
// dialog) and keeps one line of results per run.

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

enum class BotGesture { None, Left, Right, Up, Down, DoubleTap, Tap };

struct BotRun {
  int score = 0;
  int coins = 0;
  double seconds = 0;    // game time from the start of play to the crash or fall
  std::string ending;    // how it ended
};

class AutoPlayer {
 public:
  // What to do before the next frame; `call` names a method the bot presses a button for
  // ("PageMainGame.ClickPlayGame", ...), "" when none.
  struct Action {
    BotGesture gesture = BotGesture::None;
    float x = 0, y = 0;  // where a tap lands, in screen pixels
    std::string call;
    std::string argument;
  };

  static constexpr double kLongestRun = 600;  // seconds of play after which a run counts as won

  Action Step(engine::Engine& engine, long long frame);
  const std::vector<BotRun>& Runs() const { return runs; }
  bool RunEnded() { return std::exchange(runJustEnded, false); }
  bool StillRunning() const { return longRun; }  // the last run reached the time limit and goes on

  static std::string Describe(const BotRun& run, int number);
  static std::string Summary(const std::vector<BotRun>& runs);

 private:
  enum class Phase { Menu, Starting, Playing, Ending };

  BotGesture Decide(engine::Engine& engine);
  bool FindHeadStartButton(engine::Engine& engine, float& x, float& y) const;
  void NoteEnding(engine::Engine& engine);

  Phase phase = Phase::Menu;
  long long waitUntilFrame = 0;
  long long menuSince = -1;      // frame the menu was first seen, -1 while it is not shown  // no new action before this frame (gestures take a few frames)
  double playStart = 0, endTime = 0;
  std::string ending;
  bool runJustEnded = false;
  bool longRun = false;
  std::vector<BotRun> runs;
};

}  // namespace app
