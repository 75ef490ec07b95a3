#include "app/AutoPlayer.h"

#include "core/Modules.h"
#include "meta/ButtonItemBuy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/RectTransform.h"
#include "runner/BarrierInformation.h"
#include "runner/HeroController.h"
#include "runner/ItemInformation.h"
#include "track/TerrainController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <utility>

namespace app {
namespace {

constexpr float kFeet = 0.4f, kWaist = 1.3f, kHead = 2.0f;  // ray heights above the runner's feet
constexpr float kNothing = 1e9f;

// How far ahead a ray at `height` over lane `lane` meets an obstacle (kNothing when it meets none,
// or only a ramp, which the runner simply climbs).
float Clear(platform::physics::PhysicsWorld& world, const runner::HeroController& hero, int lane, float height, float lookAhead,
            float from = 0.6f) {
  const platform::engine::Vector3 at = hero.GetObject().Position();
  const platform::engine::Vector3 origin{hero.moveLeftRight * static_cast<float>(lane), at.y + height, at.z + from};
  platform::physics::RaycastHit hit;
  if (!world.Raycast(origin, {0, 0, 1}, lookAhead - from, platform::engine::Layers::Mask("ZOD-Barrier"), &hit,
                     platform::physics::QueryTriggers::Ignore)) {
    return kNothing;
  }
  const auto* info = hit.object ? hit.object->GetComponent<runner::BarrierInformation>() : nullptr;
  if (info && (info->typeBarrier == runner::TypeBarrier::neverFall || info->isWallLeft || info->isWallRight)) return kNothing;
  return hit.distance + from - 0.6f;
}

// Whether the runner can move one lane to `side` (-1 left, +1 right) without running into the flank
// of what stands beside it there: rays across, at the three heights, level with the runner and just
// behind and ahead of it. (Rays cast along a lane from beside the runner start inside a long train
// and never see it.)
bool SideClear(platform::physics::PhysicsWorld& world, const runner::HeroController& hero, int side) {
  const platform::engine::Vector3 at = hero.GetObject().Position();
  const float x = hero.moveLeftRight * static_cast<float>(hero.numberLaneNew);
  for (float h : {kFeet, kWaist, kHead}) {
    for (float dz : {-1.0f, 0.0f, 1.5f}) {
      platform::physics::RaycastHit hit;
      if (world.Raycast({x, at.y + h, at.z + dz}, {static_cast<float>(side), 0, 0}, hero.moveLeftRight + 0.5f,
                        platform::engine::Layers::Mask("ZOD-Barrier"), &hit, platform::physics::QueryTriggers::Ignore)) {
        const auto* info = hit.object ? hit.object->GetComponent<runner::BarrierInformation>() : nullptr;
        if (!info || (info->typeBarrier != runner::TypeBarrier::neverFall && !info->isWallLeft && !info->isWallRight)) return false;
      }
    }
  }
  return true;
}

// How far ahead lane `lane` holds a pickup the runner can take (a shown coin or power-up), kNothing
// when none lies within `lookAhead`. The invisible markers across the road are looked through.
float PickupAhead(platform::physics::PhysicsWorld& world, const runner::HeroController& hero, int lane, float lookAhead) {
  const platform::engine::Vector3 at = hero.GetObject().Position();
  float from = 0.6f;
  for (int tries = 0; tries < 8 && from < lookAhead; ++tries) {
    const platform::engine::Vector3 origin{hero.moveLeftRight * static_cast<float>(lane), at.y + 1.0f, at.z + from};
    platform::physics::RaycastHit hit;
    if (!world.Raycast(origin, {0, 0, 1}, lookAhead - from, platform::engine::Layers::Mask("ZOD-Item"), &hit,
                       platform::physics::QueryTriggers::Collide)) {
      return kNothing;
    }
    const auto* item = hit.object ? hit.object->GetComponent<runner::ItemInformation>() : nullptr;
    const core::TypeItems kind = item ? item->typeItem : core::TypeItems::nextGate;
    const bool marker = kind == core::TypeItems::nextGate || kind == core::TypeItems::startTunner || kind == core::TypeItems::endTunner;
    if (item && !marker && item->FirstChildShown()) return hit.distance + from;
    from += hit.distance + 0.2f;
  }
  return kNothing;
}

bool Flying() { return core::Modules::useRocket || core::Modules::useCable || core::Modules::useJumper; }

bool OnShow(const platform::engine::Object* page) { return page && page->ActiveInHierarchy(); }

// The centre of a control on the screen, in pixels from the bottom-left corner.
bool ControlCentre(const platform::engine::Object* control, float& x, float& y) {
  const auto* rect = control && control->ActiveInHierarchy() ? control->GetComponent<platform::ui::RectTransform>() : nullptr;
  if (!rect) return false;
  const platform::render::Rect r = rect->ScreenRect();
  x = r.x + r.width * 0.5f;
  y = r.y + r.height * 0.5f;
  return true;
}

}  // namespace

AutoPlayer::Action AutoPlayer::Step(platform::engine::Engine& engine, long long frame) {
  Action action;
  if (frame < waitUntilFrame) return action;
  const double now = engine.GetTime().gameTime;
  switch (phase) {
    case Phase::Menu:
      // A look at the menu first, as a person takes one, then the tap.
      if (core::Modules::statusGame != core::StatusGame::menu || !core::Modules::mainCharacter) {
        menuSince = -1;
      } else if (menuSince < 0) {
        menuSince = frame;
      } else if (frame - menuSince >= 60) {
        menuSince = -1;
        if (online) {
          action.call = "PageMainGame.ButtonOnlineClick";  // the race starts when an opponent is found
        } else {
          action.call = "PageMainGame.ClickPlayGame";  // the tap-to-play button
          action.argument = "true";
        }
        phase = Phase::Starting;
        waitUntilFrame = frame + 30;
      }
      break;
    case Phase::Starting:
      if (core::Modules::statusGame == core::StatusGame::play) {
        phase = Phase::Playing;
        playStart = now;
        current = BotRun{};
        powerUpsOn = 0;
        inBalloon = onBonusRoad = onBoard = false;
      } else if (core::Modules::statusGame == core::StatusGame::menu && !online) {
        phase = Phase::Menu;  // the tap came too early
      }
      break;
    case Phase::Playing:
      CountTaken();
      if (core::Modules::statusGame == core::StatusGame::over || core::Modules::statusGame == core::StatusGame::stop ||
          (online && OnShow(core::Modules::resultOnlineBox))) {
        NoteEnding(engine);
        phase = Phase::Ending;
        break;
      }
      if (now - playStart > kLongestRun) {
        endTime = now;
        RecordRun("still running (time limit)");
        runJustEnded = true;
        longRun = true;
        break;
      }
      // The guide's last step asks for the head-start button: the bot taps it where it is shown.
      if (core::Modules::gameGuide == "YES" && core::Modules::stepGuide == 5 && FindHeadStartButton(engine, action.x, action.y)) {
        action.gesture = BotGesture::Tap;
        waitUntilFrame = frame + 30;
        break;
      }
      action.gesture = Decide(engine);
      if (action.gesture != BotGesture::None) waitUntilFrame = frame + 6;  // a swipe is five frames long
      break;
    case Phase::Ending:
      // The offer runs out by itself; the welcome dialog of a first run is closed; once the run is
      // settled the results page's button prepares the next run.
      if (online && OnShow(core::Modules::resultOnlineBox)) {
        // The race is decided: a look at the result, then its button goes back to the menu.
        RecordRun(ending);
        runJustEnded = true;
        action.call = "MessageResultOnline.ButtonOkayClick";
        phase = Phase::Menu;
        waitUntilFrame = frame + 60;
      } else if (core::Modules::bonusFirstBox && core::Modules::bonusFirstBox->ActiveInHierarchy()) {
        action.call = "MessageBonusFirst.ButtonCloseBox";
        waitUntilFrame = frame + 30;
      } else if (OnShow(core::Modules::containHighScore) || OnShow(core::Modules::containOpenBox) ||
                 OnShow(core::Modules::containAchievement)) {
        RecordRun(ending);
        runJustEnded = true;
        phase = Phase::Pages;
        pageSeen = nullptr;
      } else if (core::Modules::statusGame == core::StatusGame::play) {
        phase = Phase::Playing;  // a continuation (not bought by the bot, but possible)
      }
      break;
    case Phase::Pages:
      action = TapPages(frame);
      break;
  }
  return action;
}

// A look at each page, then a tap where its control is: the new best goes on, each box is opened
// and its reward looked at, and the results page's Play starts the next run (a menu that stays,
// waiting for its tap, gets one).
AutoPlayer::Action AutoPlayer::TapPages(long long frame) {
  Action action;
  platform::engine::Object* page = OnShow(core::Modules::containHighScore) ? core::Modules::containHighScore
                       : OnShow(core::Modules::containOpenBox)   ? core::Modules::containOpenBox
                       : OnShow(core::Modules::containAchievement) ? core::Modules::containAchievement : nullptr;
  if (!page) {
    phase = Phase::Starting;
    return action;
  }
  if (page != pageSeen) {
    pageSeen = page;
    pageSince = frame;
  }
  const long long look = page == core::Modules::containAchievement ? 120 : 45;
  if (frame - pageSince < look) return action;
  const char* control = page == core::Modules::containHighScore ? "TapToContinue"
                      : page == core::Modules::containOpenBox   ? "Status" : "Play";
  if (!ControlCentre(page->FindChild(control), action.x, action.y)) return action;
  action.gesture = BotGesture::Tap;
  waitUntilFrame = frame + 40;
  pageSince = frame;
  return action;
}

void AutoPlayer::CountTaken() {
  const bool flags[] = {core::Modules::usePower, core::Modules::useMagnet, core::Modules::useRocket,
                        core::Modules::useJumper, core::Modules::useXPoint, core::Modules::useCable};
  unsigned on = 0;
  for (size_t i = 0; i < std::size(flags); ++i) {
    if (!flags[i]) continue;
    on |= 1u << i;
    if (!(powerUpsOn & (1u << i))) ++current.powerUps;
  }
  powerUpsOn = on;
  const bool balloon = core::Modules::statusGame == core::StatusGame::flyScene;
  const bool bonus = core::Modules::useBonus || core::Modules::statusGame == core::StatusGame::bonusEffect;
  if (core::Modules::useSkis && !onBoard) ++current.boards;
  onBoard = core::Modules::useSkis;
  if (balloon && !inBalloon) ++current.balloons;
  if (bonus && !onBonusRoad) ++current.bonusRoads;
  inBalloon = balloon;
  onBonusRoad = bonus;
}

void AutoPlayer::RecordRun(std::string how) {
  BotRun run = current;
  run.score = static_cast<int>(std::lround(core::Modules::scorePlayer));
  run.coins = core::Modules::coinPlayer;
  run.seconds = endTime - playStart;
  run.ending = std::move(how);
  runs.push_back(std::move(run));
}

void AutoPlayer::NoteEnding(platform::engine::Engine& engine) {
  endTime = engine.GetTime().gameTime;
  const auto* hero = core::Modules::mainCharacter ? core::Modules::mainCharacter->GetComponent<runner::HeroController>() : nullptr;
  if (!hero) {
    ending = "ended";
  } else if (core::Modules::distanceEnemy == 0) {
    ending = "caught by the chaser";
  } else if (hero->GetObject().Position().y < -40 || std::abs(hero->GetObject().Position().x) > 10) {
    ending = "left the road";
  } else {
    static const char* kCrash[] = {"crashed", "crashed (knocked back)", "crashed (stunned)", "crashed (caught)"};
    const int kind = static_cast<int>(hero->statusHero) - static_cast<int>(runner::StatusHero::fall);
    ending = kCrash[std::clamp(kind, 0, 3)];
  }
}

BotGesture AutoPlayer::Decide(platform::engine::Engine& engine) {
  auto* world = engine.FindSystem<platform::physics::PhysicsWorld>();
  const auto* hero = core::Modules::mainCharacter ? core::Modules::mainCharacter->GetComponent<runner::HeroController>() : nullptr;
  if (!world || !hero) return BotGesture::None;

  // The first-run guide asks for one gesture after the other; the bot does what it shows.
  if (core::Modules::gameGuide == "YES") {
    static constexpr BotGesture kGuide[] = {BotGesture::Left, BotGesture::Right, BotGesture::Up, BotGesture::Down,
                                            BotGesture::DoubleTap};
    if (core::Modules::stepGuide >= 0 && core::Modules::stepGuide < 5 && hero->doneMoveLeftRight && hero->doneJumpHero && !hero->isDown) {
      return kGuide[core::Modules::stepGuide];
    }
    return BotGesture::None;
  }

  // The balloon ride flies by itself: the bot waits for the road. The bonus road is steered like the road.
  const bool onRoad = core::Modules::statusGame == core::StatusGame::play ||
                      (core::Modules::statusGame == core::StatusGame::bonusEffect && core::Modules::useBonus);
  if (!onRoad) return BotGesture::None;
  // A stumble over something that slows the runner leaves the road standing until the runner
  // moves: a roll on the spot sets it going again.
  if (core::Modules::speedAddMoreUse <= 0 && hero->doneMoveLeftRight && hero->doneJumpHero && hero->doneBackHero &&
      !hero->isDown && !Flying()) {
    return BotGesture::Down;
  }

  const auto* track = engine.FindComponentOfType<track::TerrainController>();
  const float speed = (track ? track->numEditSpeed : 1.0f) * core::Modules::speedGame * core::Modules::speedAddMoreUse;
  const float lookAhead = std::max(12.0f, speed * 1.6f);
  const int lane = hero->numberLaneNew;
  const float feet = Clear(*world, *hero, lane, kFeet, lookAhead);
  const float waist = Clear(*world, *hero, lane, kWaist, lookAhead);
  const float head = Clear(*world, *hero, lane, kHead, lookAhead);
  const float near = std::min({feet, waist, head});
  if (near == kNothing) return SeekPickups(*world, *hero, lane, lookAhead);

  // What meets the runner first: rays that hit within a stride of the nearest hit belong to it.
  const float stride = 1.5f;
  const bool atFeet = feet < near + stride, atWaist = waist < near + stride, atHead = head < near + stride;
  const float reactJump = speed * 0.28f + 1.0f, reactRoll = speed * 0.3f + 1.0f;
  if (atFeet && !atWaist && !atHead) return near < reactJump && hero->doneJumpHero ? BotGesture::Up : BotGesture::None;
  if (atHead && !atFeet && !atWaist) return near < reactRoll && !hero->isDown ? BotGesture::Down : BotGesture::None;

  // A block: into the neighbouring lane with the longest clear road, before it is too late. The
  // lane must also be clear beside the runner, where the move begins.
  if (near > speed * 0.9f + 4.0f || !hero->doneMoveLeftRight) return BotGesture::None;
  float best = near;
  BotGesture move = BotGesture::None;
  for (int side : {-1, 1}) {
    const int to = lane + side;
    if (to < -1 || to > 1) continue;
    if (!SideClear(*world, *hero, side)) continue;
    float clear = kNothing;
    for (float h : {kFeet, kWaist, kHead}) {
      clear = std::min(clear, Clear(*world, *hero, to, h, lookAhead, -1.5f));
    }
    if (clear > best + 2.0f) {
      best = clear;
      move = side < 0 ? BotGesture::Left : BotGesture::Right;
    }
  }
  if (move != BotGesture::None) return move;
  // Boxed in: a jump clears what is low enough.
  if (!atWaist && !atHead && near < reactJump) return hero->doneJumpHero ? BotGesture::Up : BoardOrNothing();
  // Nothing dodges it: a hoverboard from stock takes the crash.
  if (near < reactJump) return BoardOrNothing();
  return BotGesture::None;
}

BotGesture AutoPlayer::BoardOrNothing() {
  if (core::Modules::totalSkis < 1 || core::Modules::useSkis || Flying() || core::Modules::useBonus) return BotGesture::None;
  return BotGesture::DoubleTap;
}

BotGesture AutoPlayer::SeekPickups(platform::physics::PhysicsWorld& world, const runner::HeroController& hero, int lane, float lookAhead) {
  if (!hero.doneMoveLeftRight) return BotGesture::None;
  const float range = lookAhead * 1.5f;
  const float mine = PickupAhead(world, hero, lane, range);
  float best = mine;
  BotGesture move = BotGesture::None;
  for (int side : {-1, 1}) {
    const int to = lane + side;
    if (to < -1 || to > 1) continue;
    // Only a lane as safe as this one: clear at every height, beside the runner and ahead.
    bool clear = SideClear(world, hero, side);
    for (float h : {kFeet, kWaist, kHead}) clear = clear && Clear(world, hero, to, h, lookAhead, -1.5f) == kNothing;
    if (!clear) continue;
    const float there = PickupAhead(world, hero, to, range);
    if (there + 3.0f < best) {  // clearly sooner, so the bot does not sway between two close lanes
      best = there;
      move = side < 0 ? BotGesture::Left : BotGesture::Right;
    }
  }
  return move;
}

bool AutoPlayer::FindHeadStartButton(platform::engine::Engine& engine, float& x, float& y) const {
  platform::engine::Object* buttons = core::Modules::containButtonBuy;
  if (!buttons) return false;
  for (size_t i = 0; i < buttons->ChildCount(); ++i) {
    platform::engine::Object* button = buttons->Child(i);
    const auto* item = button->GetComponent<meta::ButtonItemBuy>();
    if (item && item->codeItem == "headStart" && ControlCentre(button, x, y)) return true;
  }
  (void)engine;
  return false;
}

std::string AutoPlayer::Describe(const BotRun& run, int number) {
  char line[224];
  std::snprintf(line, sizeof line, "run %d: score %d, coins %d, power-ups %d, boards %d, balloons %d, bonus roads %d, %.1f s, %s",
                number, run.score, run.coins, run.powerUps, run.boards, run.balloons, run.bonusRoads, run.seconds, run.ending.c_str());
  return line;
}

std::string AutoPlayer::Summary(const std::vector<BotRun>& runs) {
  if (runs.empty()) return "autoplay: no run finished";
  std::vector<double> seconds;
  for (const BotRun& r : runs) seconds.push_back(r.seconds);
  std::sort(seconds.begin(), seconds.end());
  const size_t n = seconds.size();
  const double median = n % 2 ? seconds[n / 2] : 0.5 * (seconds[n / 2 - 1] + seconds[n / 2]);
  const double mean = std::accumulate(seconds.begin(), seconds.end(), 0.0) / static_cast<double>(n);
  double score = 0;
  for (const BotRun& r : runs) score += r.score;
  char line[200];
  std::snprintf(line, sizeof line, "autoplay: %zu runs, seconds median %.1f, mean %.1f, min %.1f, max %.1f; mean score %.0f",
                n, median, mean, seconds.front(), seconds.back(), score / static_cast<double>(n));
  return line;
}

}  // namespace app
