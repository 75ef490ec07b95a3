#pragma once
// The autoplay bot of the headless runner. It plays with what a player has: it looks ahead along
// the three lanes (ray casts from the runner forward, at foot, waist and head height) and answers
// with swipes and double taps, which the runner queues into the same touch path as a person's finger.
// On a clear road it moves to a lane that is just as clear when that lane's coins or power-ups come
// sooner; when a crash cannot be dodged and a hoverboard is in stock it double taps for the board.
// During the balloon ride it waits; on the bonus road it steers as on the road.
// Between runs it taps through what a player taps (play, decline the offer, close the welcome
// dialog, then the pages after a run where they show their controls: new best, the boxes, the
// results page's Play) and keeps one line of results per run.

#include <string>
#include <utility>
#include <vector>

namespace runner {
class HeroController;
}  // namespace runner
namespace platform::engine {
class Engine;
}  // namespace platform::engine
namespace platform::physics {
class PhysicsWorld;
}  // namespace platform::physics

namespace app {

enum class BotGesture { None, Left, Right, Up, Down, DoubleTap, Tap };

struct BotRun {
  int score = 0;
  int coins = 0;
  int powerUps = 0;      // power-ups started (sneakers, magnet, jetpack, trampoline, multiplier, hoverbike)
  int boards = 0;        // hoverboards ridden
  int balloons = 0;      // balloon rides entered
  int bonusRoads = 0;    // bonus roads entered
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

  // Races online instead of running alone: the menu's online button, the race, the result box's button.
  bool online = false;

  Action Step(platform::engine::Engine& engine, long long frame);
  const std::vector<BotRun>& Runs() const { return runs; }
  bool RunEnded() { return std::exchange(runJustEnded, false); }
  bool StillRunning() const { return longRun; }  // the last run reached the time limit and goes on

  static std::string Describe(const BotRun& run, int number);
  static std::string Summary(const std::vector<BotRun>& runs);

 private:
  enum class Phase { Menu, Starting, Playing, Ending, Pages };

  BotGesture Decide(platform::engine::Engine& engine);
  BotGesture SeekPickups(platform::physics::PhysicsWorld& world, const runner::HeroController& hero, int lane, float lookAhead);
  static BotGesture BoardOrNothing();  // a double tap for the board when one can be ridden
  bool FindHeadStartButton(platform::engine::Engine& engine, float& x, float& y) const;
  Action TapPages(long long frame);  // the next tap on the page after a run
  void NoteEnding(platform::engine::Engine& engine);
  void CountTaken();     // power-ups, balloons and bonus roads started since the last look
  void RecordRun(std::string how);

  Phase phase = Phase::Menu;
  long long waitUntilFrame = 0;
  long long menuSince = -1;      // frame the menu was first seen, -1 while it is not shown  // no new action before this frame (gestures take a few frames)
  long long pageSince = -1;      // frame the page on show was first seen
  const void* pageSeen = nullptr;  // that page
  double playStart = 0, endTime = 0;
  std::string ending;
  bool runJustEnded = false;
  bool longRun = false;
  std::vector<BotRun> runs;
  BotRun current;                 // the counts of the run under way
  unsigned powerUpsOn = 0;        // bit per power-up flag at the last look
  bool inBalloon = false, onBonusRoad = false, onBoard = false;
};

}  // namespace app
