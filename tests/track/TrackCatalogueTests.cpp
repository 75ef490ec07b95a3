// The real track catalogue: its rules, its layers, the fairness of every segment, and bad files refused.

#include "platform/data/Json.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/RenderClasses.h"
#include "runner/BarrierController.h"
#include "runner/BarrierInformation.h"
#include "runner/ItemInformation.h"
#include "track/BonusRoadDown.h"
#include "track/ChangeLightFence.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"
#include "track/TrackCatalogue.h"
#include "tests/assets/GameTestAssets.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace track::test {
using platform::engine::Object;
using platform::engine::Vector3;
namespace fs = std::filesystem;

namespace {

// The build passes the content root in as a macro, so the tests read the real track files. The
// same path is loaded directly by the real-catalogue fixture and copied from by the bad-file
// fixture.
const std::string kContent = std::string(PLOVANTIX_TEST_CONTENT) + "/track";

// What the runner can do, as the character templates are tuned (see content/track/README.md).
constexpr float kLaneX[3] = {-5, 0, 5};
// Each lane is tested as a band one metre wide around its centre, so lane 2 covers x from 4.5 to
// 5.5. An obstacle that only touches the band's edge does not count as being in the lane.
constexpr float kRunnerHalfWidth = 0.5f;
constexpr float kJumpClear = 1.5f;          // a jump clears obstacles whose top is at most this high
constexpr float kRollClear = 1.4f;          // a roll passes under obstacles whose underside is at least this high
constexpr float kOverhead = 6.5f;           // obstacles wholly above this never meet a runner on the ground
// The height limits overlap, so the order in which Classify tests them decides the result. A box
// from y = 0 to 4.5 is a train, the same box up to 6 shuts the lane, and one up to 1.2 can be
// jumped.
constexpr float kRoofMax = 5.0f;            // a solid obstacle at most this high is a train, climbable by ramp
constexpr float kLongestJump = 4.0f;        // a jump or a roll lasts over at most this much road
constexpr float kLaneChange = 8.0f;         // 0.2 s at the top speed of about 40 m/s
constexpr float kTrackMetresPerSpeed = 26.7f;  // numEditSpeed the scene is tuned for: 40 m/s at the speed cap 1.5
constexpr float kPhysicsStep = 0.02f;
constexpr float kRangeRunObj = 100;         // an oncoming obstacle starts moving this far ahead
// Distances become whole cells by dividing by this value: a lane change of 8 m is 32 cells, the
// longest jump of 4 m is 16, and a 40 m segment has 160. A coarser step could let a thin obstacle
// fall between two samples.
constexpr float kStep = 0.25f;              // the fairness walk's step along z

int Layer(const char* name) { return platform::engine::Layers::NameToLayer(name); }

struct Box {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
};

// The world box of an object's box collider (templates stand at the origin).
Box WorldBox(const Object& o, const platform::physics::BoxCollider& c) {
  // The bounds start inverted, so the first corner replaces all six of them whatever its
  // coordinates are.
  Box b{1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the side on x, y and z. For example i = 5 is binary 101 and
    // gives the corner at +x, -y, +z.
    const Vector3 local = c.center + Vector3{(i & 1 ? 0.5f : -0.5f) * c.size.x, (i & 2 ? 0.5f : -0.5f) * c.size.y,
                                             (i & 4 ? 0.5f : -0.5f) * c.size.z};
    // The corner is moved to world space before the bounds are taken, so a tilted collider gets
    // the upright box that encloses it. That box is larger than the collider itself, which is why
    // ramps also record their slope separately.
    const Vector3 w = o.TransformPoint(local);
    b.x0 = std::min(b.x0, w.x), b.x1 = std::max(b.x1, w.x);
    b.y0 = std::min(b.y0, w.y), b.y1 = std::max(b.y1, w.y);
    b.z0 = std::min(b.z0, w.z), b.z1 = std::max(b.z1, w.z);
  }
  return b;
}

// Visits the object itself first, then its descendants depth first. A null root is accepted and
// visits nothing.
void Walk(Object* o, const std::function<void(Object&)>& visit) {
  if (!o) return;
  visit(*o);
  for (size_t i = 0; i < o->ChildCount(); ++i) Walk(o->Child(i), visit);
}

// A null ancestor gives false, so callers may pass a group that a segment does not have.
bool Under(const Object* o, const Object* ancestor) { return ancestor && o->IsChildOf(ancestor); }

// ---- the fairness model -------------------------------------------------------------------------

struct Obstacle {
  std::string name;
  Box box;
  bool ramp = false;
  // Low and high follow z, not height: rampLow is the end the runner reaches first. Only y and z
  // are read from these points.
  Vector3 rampLow, rampHigh;   // the slope's top edge at its two ends
  // Read only when `moving` is set; a standing obstacle uses the near face of its box instead.
  float sweepFrom = 0;         // an oncoming obstacle blocks its lane from here to its far end
  bool moving = false;
};

// Describe uses these values as indexes into its name table, so a new or moved entry must be
// changed there too.
enum class Cell { free, jump, roll, ramp, train, blocked };
struct LaneCell {
  Cell kind = Cell::free;
  // Stays 0 for the other kinds, so compare heights only after checking the kind.
  float height = 0;  // the ramp's surface or the train's roof
};

// Cuts a segment into three lanes of short cells and sorts each cell once, in the constructor, by
// what the runner must do there. Through then spreads the reachable positions forward over that
// grid. After construction only the cells, the count and the length are read, so one object can
// answer for all three starting lanes.
class Fairness {
 public:
  Fairness(float length, std::vector<Obstacle> obstacles, std::vector<Box> ground)
      : length(length), count(static_cast<int>(length / kStep)), obstacles(std::move(obstacles)), ground(std::move(ground)) {
    // A lane has to be classified completely before LimitRuns, because the limit depends on the
    // length of a whole run. The two limits do not disturb each other: each turns its own kind
    // into blocked cells and leaves the other kind alone.
    for (int lane = 0; lane < 3; ++lane) {
      cells[lane].resize(count);
      for (int i = 0; i < count; ++i) cells[lane][i] = Classify(lane, Z(i));
      LimitRuns(lane, Cell::jump);
      LimitRuns(lane, Cell::roll);
    }
  }

  // Empty when a runner entering the segment in `startLane` can always get through; else where it cannot.
  std::string Through(int startLane) const {
    // reach[i][lane][level]: level 0 on the ground, 1 on a ramp, 2 on a roof.
    std::vector<std::array<std::array<bool, 3>, 3>> reach(count + 1, {{{false, false, false}, {false, false, false},
                                                                        {false, false, false}}});
    // The first cell decides the starting level. Free, jump and roll cells start on the ground and
    // a ramp cell starts on the ramp, while a train or a blocked cell ends the search at once. The
    // segment must be long enough to have at least one cell.
    const LaneCell& first = cells[startLane][0];
    if (first.kind == Cell::free || first.kind == Cell::jump || first.kind == Cell::roll) reach[0][startLane][0] = true;
    else if (first.kind == Cell::ramp) reach[0][startLane][1] = true;
    else return "the lane is shut where the segment begins";
    const int change = static_cast<int>(kLaneChange / kStep);
    int furthest = 0;
    // Each move leads to a later cell, so one pass in rising order is enough: when column i is
    // read, all the ways into it have been recorded.
    for (int i = 0; i < count; ++i) {
      for (int lane = 0; lane < 3; ++lane) {
        for (int level = 0; level < 3; ++level) {
          if (!reach[i][lane][level]) continue;
          // Columns are visited in order, so this ends up as the last column that was reached at
          // all, which is where the failure message points.
          furthest = i;
          // Reaching the last cell in any lane and at any level is success. Returning here also
          // keeps Straight from reading cell i + 1 beyond the end.
          if (i + 1 == count) return "";
          const int next = Straight(lane, i, level);
          if (next >= 0) reach[i + 1][lane][next] = true;
          if (level == 1) continue;  // no lane change halfway up a ramp
          // Only neighbouring lanes are tried. Crossing from lane 0 to lane 2 takes two changes
          // one after the other, which is 64 cells or 16 m of road.
          for (int target : {lane - 1, lane + 1}) {
            if (target < 0 || target > 2) continue;
            const int arrived = ChangeLane(lane, target, i, level, change);
            // In a 160-cell segment this can happen from cell 128 on, since 128 + 32 is already
            // past the last cell. What the next segment holds is not part of this check.
            if (arrived == -2) return "";  // the change ends beyond the segment, everything on the way was open
            // The arrival is recorded a full change ahead, not in the next column. The cells
            // between are checked by ChangeLane but not marked, as the runner belongs to neither
            // lane there.
            if (arrived >= 0) reach[std::min(i + change, count - 1)][target][arrived] = true;
          }
        }
      }
    }
    std::ostringstream out;
    out << "stuck at z = " << Z(furthest) << " (lanes there: " << Describe(furthest) << ")";
    return out.str();
  }

  std::string Describe(int i) const {
    // The order must match the Cell enumeration, whose value is used as the index.
    static const char* names[] = {"free", "jump", "roll", "ramp", "train", "blocked"};
    std::string s;
    for (int lane = 0; lane < 3; ++lane) s += std::string(lane ? " " : "") + names[static_cast<int>(cells[lane][i].kind)];
    return s;
  }

 private:
  // Gives the middle of cell i, with the segment centred on z = 0. In a 40 m segment cell 0 is at
  // -19.875 and cell 159 at 19.875.
  float Z(int i) const { return -0.5f * length + (static_cast<float>(i) + 0.5f) * kStep; }

  // Works in two stages: first every obstacle over this point raises a flag for what it demands,
  // then the flags are combined into one cell. Obstacles are not ranked while looping, so their
  // order in the list does not matter.
  LaneCell Classify(int lane, float z) const {
    const float x0 = kLaneX[lane] - kRunnerHalfWidth, x1 = kLaneX[lane] + kRunnerHalfWidth;
    bool jump = false, roll = false, ramp = false, train = false, blocked = false;
    float rampHeight = 0, roof = 0;
    for (const Obstacle& o : obstacles) {
      const float from = o.moving ? o.sweepFrom : o.box.z0;
      // The far end is excluded, so two obstacles laid end to end never share a cell. A barrier
      // from z = 0 to 0.6 covers the cell centres 0.125 and 0.375, which makes two cells.
      if (o.box.x1 <= x0 || o.box.x0 >= x1 || z < from || z >= o.box.z1) continue;
      // Tested first because a moving obstacle shuts its whole sweep whatever its height; its roof
      // is not used as a path.
      if (o.moving) blocked = true;
      else if (o.ramp) {
        ramp = true;
        // Interpolates the surface height along the slope and holds it level past either end. For
        // a slope from y = 0 at z = -10 to y = 4.5 at z = 0, the cell at -0.125 gives t = 0.9875
        // and a height of about 4.44. The two ends must differ in z.
        const float t = std::clamp((z - o.rampLow.z) / (o.rampHigh.z - o.rampLow.z), 0.0f, 1.0f);
        rampHeight = o.rampLow.y + t * (o.rampHigh.y - o.rampLow.y);
      } else if (o.box.y0 >= kOverhead) {
        // This has to come before the roll test, because anything this high also passes that one
        // and would wrongly ask for a roll.
        continue;
      } else if (o.box.y0 >= kRollClear) {
        // Only the underside matters here. Once the runner fits beneath, the height of the top
        // changes nothing.
        roll = true;
      } else if (o.box.y1 <= kJumpClear) {
        jump = true;
      } else if (o.box.y1 <= kRoofMax) {
        train = true;
        // Where several roofs overlap, the highest one is what the runner has to stand on.
        roof = std::max(roof, o.box.y1);
      } else {
        blocked = true;
      }
    }
    bool hasGround = false;
    for (const Box& g : ground) {
      // Ground is looked for under the lane's centre line only, and its top must lie within 0.3 of
      // the road level y = 0. The far end is excluded, so adjoining tiles meet without a gap or a
      // double match.
      if (g.x0 <= kLaneX[lane] && kLaneX[lane] <= g.x1 && g.z0 <= z && z < g.z1 && std::abs(g.y1) < 0.3f) hasGround = true;
    }
    // The runner can do one thing at a time, so a cell that asks for both a jump and a roll is
    // shut. So is one that puts a jump or roll obstacle on a ramp or a train.
    if (blocked || (jump && roll) || ((jump || roll) && (ramp || train))) return {Cell::blocked, 0};
    // A train wins over a ramp in the same cell, so where the two overlap the runner has to be on
    // the roof already. Both come before the ground test, since a ramp or a roof carries the
    // runner over a hole.
    if (train) return {Cell::train, roof};
    if (ramp) return {Cell::ramp, rampHeight};
    if (!hasGround) return {Cell::jump, 0};  // a hole: jumped if short (LimitRuns)
    if (jump) return {Cell::jump, 0};
    if (roll) return {Cell::roll, 0};
    return {Cell::free, 0};
  }

  // A jump or a roll covers only so much road: a longer stretch of it shuts the lane.
  void LimitRuns(int lane, Cell kind) {
    // Four metres are 16 cells. A run of exactly 16 is kept; one of 17 is shut along its whole
    // length, not just past the limit.
    const int longest = static_cast<int>(kLongestJump / kStep);
    for (int i = 0; i < count;) {
      // Cells of another kind end a run. Holes and low obstacles are both jump cells, so a hole
      // directly next to a barrier is measured as one long jump.
      if (cells[lane][i].kind != kind) { ++i; continue; }
      int j = i;
      while (j < count && cells[lane][j].kind == kind) ++j;
      if (j - i > longest) for (int k = i; k < j; ++k) cells[lane][k] = {Cell::blocked, 0};
      // Continues after the run just measured, so each cell is examined as the start of a run at
      // most once.
      i = j;
    }
  }

  // The level after one step straight on, or -1 when the step crashes.
  int Straight(int lane, int i, int level) const {
    // The caller must make sure that cell i + 1 exists; Through does so by returning at the last
    // cell.
    const LaneCell& here = cells[lane][i];
    const LaneCell& next = cells[lane][i + 1];
    switch (next.kind) {
      // From a ramp or a roof this is a drop back to the road, which is allowed from any height,
      // so the level does not matter here.
      case Cell::free: case Cell::jump: case Cell::roll: return 0;
      case Cell::ramp: return 1;
      case Cell::train:
        // Ramp heights are sampled at cell centres, so the last one lies a little below the
        // slope's end, and 0.75 m allows for that. With a roof at 4.5 the ramp must have reached
        // 3.75: a last sample of 4.44 gets up, while one of about 1.98 crashes.
        if (level == 1 && here.kind == Cell::ramp && here.height >= next.height - 0.75f) return 2;
        // From roof to roof a step up of at most 0.5 m is accepted, and a step down of any size.
        if (level == 2 && here.kind == Cell::train && next.height <= here.height + 0.5f) return 2;
        return -1;
      case Cell::blocked: return -1;
    }
    return -1;
  }

  // A lane change started at i: the runner straddles both lanes until it arrives, so both must stay
  // open all the way. The level on arrival, -1 when it crashes, -2 when it runs past the end of the
  // segment with everything open.
  int ChangeLane(int from, int to, int i, int level, int change) const {
    // The roof's height is taken where the change starts and stays the measure all the way, so
    // small steps up cannot add up during one change. On the ground or with no train below it is 0
    // and unused.
    const float roof = level == 2 ? cells[from][i].height : 0;
    auto open = [&](const LaneCell& c) {
      // A roll cell is not open, nor is a ramp: the runner can neither roll while changing lanes
      // nor come onto a slope from its side.
      if (c.kind == Cell::free || c.kind == Cell::jump) return true;          // the jump may run with the change
      return level == 2 && c.kind == Cell::train && c.height <= roof + 0.5f;   // roof to roof
    };
    // Starts at 1 because the runner already stands in cell i. Both lanes are then tested in the
    // next 32 cells, the arrival cell included.
    for (int k = 1; k <= change; ++k) {
      const int j = i + k;
      // Comes before the cells are read, as j would be out of range. Reaching it means that every
      // earlier cell passed the test below.
      if (j >= count) return -2;
      if (!open(cells[from][j]) || !open(cells[to][j])) return -1;
    }
    const LaneCell& arrival = cells[to][i + change];
    // A train cell gets through the checks above only for a runner who started on a roof, so
    // arriving on one means level 2. A change from a roof to open road ends on the ground.
    return arrival.kind == Cell::train ? 2 : 0;
  }

  float length;
  int count;
  std::vector<Obstacle> obstacles;
  std::vector<Box> ground;
  // Indexed by lane first, then by cell along z. Every lane holds `count` cells.
  std::array<std::vector<LaneCell>, 3> cells;
};

// ---- reading a template ---------------------------------------------------------------------------

void CollectObstacles(Object* root, const runner::BarrierController* controller, std::vector<Obstacle>& out) {
  Walk(root, [&](Object& o) {
    // Both components must be on the same object. Parents that only carry a controller, and models
    // without a collider, add nothing.
    auto* info = o.GetComponent<runner::BarrierInformation>();
    auto* box = o.GetComponent<platform::physics::BoxCollider>();
    if (!info || !box) return;
    Obstacle ob;
    ob.name = o.Name();
    ob.box = WorldBox(o, *box);
    if (info->typeBarrier == runner::TypeBarrier::neverFall) {
      ob.ramp = true;
      // The slope is the collider's top face. Its middle is taken in local space and moved half a
      // length each way along local z, so that the transform tilts the two points together with
      // the box.
      const Vector3 top{box->center.x, box->center.y + 0.5f * box->size.y, box->center.z};
      Vector3 a = o.TransformPoint(top - Vector3{0, 0, 0.5f * box->size.z});
      Vector3 b = o.TransformPoint(top + Vector3{0, 0, 0.5f * box->size.z});
      // Sorts the ends by z, so that a template turned around still gives rampLow first and the
      // interpolation in Classify has a positive length.
      if (a.z > b.z) std::swap(a, b);
      ob.rampLow = a, ob.rampHigh = b;
    }
    if (controller && controller->speedMove > 0) {
      // Relative to the road it slides this far towards the runner before it meets it.
      const float ratio = controller->speedMove / (kPhysicsStep * kTrackMetresPerSpeed);
      ob.moving = true;
      ob.sweepFrom = ob.box.z0 - kRangeRunObj * ratio / (1 + ratio);
    }
    out.push_back(ob);
  });
}

// One possible outcome of the random choices. The label lists how each choice fell, so that a
// failure can be traced to its combination.
struct Layout {
  std::string label;
  std::vector<Obstacle> obstacles;
};

// Every way a pass of the segment can turn out: each obstacle or item shown by chance is either
// itself or its replacement.
std::vector<Layout> Layouts(const TerrainInformation& info) {
  // One entry that can go either way, with the obstacles each outcome puts on the road. Either
  // list may be empty, as when a barrier gives way to an item.
  struct Choice {
    std::string name;
    std::vector<Obstacle> shown, other;
  };
  std::vector<Obstacle> fixed;
  std::vector<Choice> choices;
  Object& root = info.GetObject();
  // Obstacles outside the groups the track sets up are always there (the side walls).
  Walk(&root, [&](Object& o) {
    // Walk still goes down into a skipped group, so this test has to hold for objects at any
    // depth, not just for the group itself.
    if (Under(&o, info.containDisplays) || Under(&o, info.containInsteads) || Under(&o, info.coinDisplays) ||
        Under(&o, info.coinInsteads)) return;
    if (o.GetComponent<runner::BarrierInformation>() && o.GetComponent<platform::physics::BoxCollider>()) {
      CollectObstacles(&o, o.GetComponentInParent<runner::BarrierController>(), fixed);
    }
  });
  // Goes through the direct children only, as each is one entry that is shown or replaced as a
  // whole. A segment without this group skips the loop.
  for (size_t i = 0; info.containDisplays && i < info.containDisplays->ChildCount(); ++i) {
    Object* entry = info.containDisplays->Child(i);
    auto* barrier = entry->GetComponent<runner::BarrierController>();
    auto* item = entry->GetComponent<runner::ItemInformation>();
    // When an entry has both components the barrier decides. An entry with neither counts as
    // always shown.
    Object* other = barrier ? barrier->objectOther : item ? item->objectOther : nullptr;
    const int percent = barrier ? barrier->percentShow : item ? item->percentShow : 100;
    std::vector<Obstacle> own, alt;
    // An item puts no obstacle of its own on the road, but what replaces it may, so the
    // alternative is read for both kinds of entry.
    if (barrier) CollectObstacles(entry, barrier, own);
    if (other) CollectObstacles(other, other->GetComponent<runner::BarrierController>(), alt);
    // Entries with a certain outcome go into the fixed part, and those without obstacles on either
    // side are dropped. This matters because each remaining choice doubles the number of layouts.
    if (percent >= 100) fixed.insert(fixed.end(), own.begin(), own.end());
    else if (percent <= 0) fixed.insert(fixed.end(), alt.begin(), alt.end());
    else if (!own.empty() || !alt.empty()) choices.push_back({entry->Name(), own, alt});
  }
  std::vector<Layout> layouts;
  // Three choices give 8 layouts, and none give a single layout with an empty label. The limit of
  // 12 keeps the count to 4096 at most.
  const size_t combos = size_t{1} << std::min<size_t>(choices.size(), 12);
  for (size_t mask = 0; mask < combos; ++mask) {
    Layout l{"", fixed};
    for (size_t c = 0; c < choices.size() && c < 12; ++c) {
      // Bit c of the mask stands for choice c. With three choices, mask 5 (binary 101) shows the
      // first and the third and replaces the second.
      const bool shown = (mask >> c) & 1;
      const auto& add = shown ? choices[c].shown : choices[c].other;
      l.obstacles.insert(l.obstacles.end(), add.begin(), add.end());
      l.label += choices[c].name + (shown ? " shown; " : " replaced; ");
    }
    layouts.push_back(std::move(l));
  }
  return layouts;
}

std::vector<Box> GroundOf(Object& root) {
  std::vector<Box> ground;
  const int terrain = Layer("ZOD-Terrain");
  Walk(&root, [&](Object& o) {
    auto* box = o.GetComponent<platform::physics::BoxCollider>();
    // Triggers carry nobody, and an obstacle must not count as road even if it were on the terrain
    // layer, so both are left out.
    if (box && !box->isTrigger && o.Layer() == terrain && !o.GetComponent<runner::BarrierInformation>()) {
      ground.push_back(WorldBox(o, *box));
    }
  });
  return ground;
}

template <class T>
std::vector<T*> All(Object& root) {
  std::vector<T*> out;
  root.GetComponentsInChildren(out, true);
  return out;
}

// ---- fixtures -------------------------------------------------------------------------------------

class CatalogueTest : public core::test::GameFixture {
 protected:
  // Googletest runs this once for each test suite, so it runs again for every fixture derived from
  // this one. The catalogue files name components by their type, so the classes have to be
  // registered before anything is loaded.
  static void SetUpTestSuite() {
    platform::engine::RegisterClass<platform::physics::BoxCollider>();
    platform::engine::RegisterClass<TerrainInformation>();
    platform::engine::RegisterClass<runner::BarrierInformation>();
    platform::engine::RegisterClass<runner::BarrierController>();
    platform::engine::RegisterClass<runner::ItemInformation>();
    platform::engine::RegisterClass<BonusRoadDown>();
    platform::engine::RegisterClass<ChangeLightFence>();  // the road-side signal lights and their lamps
    platform::render::RegisterRenderClasses();
  }
  void SetUp() override {
    parent = e.CreateObject("TrackTemplates");
    // The parent is switched off before any template is loaded under it, which keeps all of them
    // hidden in the hierarchy.
    parent->SetActive(false);
  }

  // `data` is built from the engine, so the engine has to be declared first. Destruction runs the
  // other way round: the catalogue and the scene data go while the engine still exists.
  platform::engine::Engine e;
  platform::engine::SceneData data{e};
  Object* parent = nullptr;
  TrackCatalogue catalogue;
};

class RealCatalogueTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    std::string error;
    // A fatal failure in SetUp makes googletest skip the test body, so the tests below can rely on
    // a loaded catalogue.
    ASSERT_TRUE(catalogue.Load(kContent, data, parent, &error)) << error;
  }
  TerrainInformation& Info(const TrackCatalogue::Segment& s) { return *s.object->GetComponent<TerrainInformation>(); }
  // Templates on the road of some scene of the given kind.
  std::set<std::string> CodesOf(bool bonus) const {
    // A set, so that a template used several times or in several scenes is counted once by
    // CountItems.
    std::set<std::string> codes;
    for (const auto& s : catalogue.Scenes()) {
      if (s.bonus == bonus) codes.insert(s.codes.begin(), s.codes.end());
    }
    return codes;
  }
  int CountItems(const std::set<std::string>& codes, core::TypeItems kind) {
    int n = 0;
    for (const std::string& code : codes) {
      // Adds 1 for each match. The code is looked up without a null check, so the codes passed in
      // must come from the loaded scenes.
      for (auto* item : All<runner::ItemInformation>(*catalogue.FindSegment(code)->object)) n += item->typeItem == kind;
    }
    return n;
  }
};

TEST_F(RealCatalogueTest, ScenesAndTemplatesFollowTheRoadRules) {
  ASSERT_GE(catalogue.Segments().size(), 20u);
  std::set<std::string> themes;
  for (const auto& s : catalogue.Segments()) {
    const auto& info = Info(s);
    EXPECT_GE(info.lengthTerrain, 5.0f) << info.codeTerrain;
    EXPECT_LE(info.lengthTerrain, 40.0f) << info.codeTerrain;
    EXPECT_FALSE(s.object->ActiveInHierarchy()) << info.codeTerrain << ": templates stay hidden";
    EXPECT_EQ(s.object->Parent(), parent);
    EXPECT_FALSE(s.theme.empty()) << info.codeTerrain << " has no theme for the renderer";
    EXPECT_GE(info.percentRan, 0);
    EXPECT_LE(info.percentRan, 100);
    if (!info.listTerrainRan.empty()) {
      // Variants need a chance strictly between 0 and 100. At either end, one side of the choice
      // could not appear.
      EXPECT_GT(info.percentRan, 0) << info.codeTerrain << ": variants that never show";
      EXPECT_LT(info.percentRan, 100) << info.codeTerrain << ": a default that never shows";
    }
  }
  std::set<std::string> normalThemes;
  for (const auto& scene : catalogue.Scenes()) {
    EXPECT_GE(scene.codes.size(), 12u) << scene.name;
    bool hasVariant = false;
    for (const std::string& code : scene.codes) {
      const auto* segment = catalogue.FindSegment(code);
      // Stops the test on an unknown code, as the lines after it use the segment.
      ASSERT_NE(segment, nullptr) << scene.name << ": " << code;
      EXPECT_EQ(segment->theme, scene.theme) << scene.name << ": " << code << " is of another theme";
      hasVariant |= !Info(*segment).listTerrainRan.empty();
    }
    EXPECT_TRUE(hasVariant) << scene.name << " shows no variants";
    if (!scene.bonus) {
      normalThemes.insert(scene.theme);
      EXPECT_TRUE(Info(*catalogue.FindSegment(scene.codes[0])).supportMenu)
          << scene.name << ": the road's first segment is where a resume point falls back to";
    }
  }
  EXPECT_GE(normalThemes.size(), 3u);
  EXPECT_EQ(catalogue.NormalScenes().size(), 3u);
  EXPECT_EQ(catalogue.BonusScenes().size(), 1u);
}

// Follows the path from the catalogue to built instances: the pool and the track are filled, the
// pool is started, then everything is built at once. The order matters, because the pool builds
// from the lists that FillPool gave it.
TEST_F(RealCatalogueTest, LoadingFillsThePoolAndTheTrackAndThePoolsBuild) {
  Object* poolObject = e.CreateObject("PoolTerrains");
  auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
  auto* track = e.CreateObject("Main Camera")->AddComponent<TerrainController>();
  catalogue.FillPool(*pool);
  catalogue.FillTrack(*track);
  ASSERT_EQ(pool->listTypeTerrain.size(), catalogue.Segments().size());
  ASSERT_EQ(pool->listSceneTerrain.size(), catalogue.Scenes().size());
  for (size_t i = 0; i < catalogue.Scenes().size(); ++i) {
    EXPECT_EQ(pool->listSceneTerrain[i].listTerrain, catalogue.Scenes()[i].codes);
  }
  // These are positions in the catalogue's scene list: three normal scenes first, then the bonus
  // scene. Reordering the scenes in the content changes these numbers.
  EXPECT_EQ(track->listIndexScenesNormal, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(track->listIndexScenesBonus, (std::vector<int>{3}));
  pool->CallStart();
  pool->BuildAllNow();
  ASSERT_EQ(pool->listUseTerrain.size(), catalogue.Scenes().size());
  for (size_t i = 0; i < pool->listUseTerrain.size(); ++i) {
    const auto& instances = pool->listUseTerrain[i].listTerrain;
    // The sizes are asserted before the inner loop because the codes are then compared position by
    // position.
    ASSERT_EQ(instances.size(), catalogue.Scenes()[i].codes.size());
    for (size_t j = 0; j < instances.size(); ++j) {
      ASSERT_NE(instances[j], nullptr) << "scene " << i << " position " << j;
      EXPECT_EQ(instances[j]->codeTerrain, catalogue.Scenes()[i].codes[j]);
      EXPECT_FALSE(instances[j]->listDisplays.empty()) << instances[j]->codeTerrain << ": nothing to set up on a pass";
    }
  }
}

TEST_F(RealCatalogueTest, GroundObstaclesAndItemsSitOnTheirLayers) {
  const int terrain = Layer("ZOD-Terrain"), barrier = Layer("ZOD-Barrier"), itemLayer = Layer("ZOD-Item");
  for (const auto& s : catalogue.Segments()) {
    auto& info = Info(s);
    const std::string code = info.codeTerrain;
    // The groups the track walks, by the names the segment uses for them.
    ASSERT_TRUE(info.containDisplays && info.containInsteads && info.coinDisplays && info.coinInsteads) << code;
    EXPECT_EQ(info.containDisplays->Name(), "ContainDisplays");
    EXPECT_EQ(info.containInsteads->Name(), "ContainInsteads");
    EXPECT_EQ(info.coinDisplays->Name(), "CoinDisplays");
    EXPECT_EQ(info.coinInsteads->Name(), "CoinInsteads");
    EXPECT_TRUE(info.listObjectChilds.empty()) << code << ": the fairness walk does not read listObjectChilds";
    for (size_t i = 0; i < info.containDisplays->ChildCount(); ++i) {
      Object* entry = info.containDisplays->Child(i);
      // Layouts reads the chance and the alternative from one of these two components, so an entry
      // without either would be modelled as a fixture with no obstacles.
      EXPECT_TRUE(entry->GetComponent<runner::BarrierController>() || entry->GetComponent<runner::ItemInformation>())
          << code << "/" << entry->Name() << " is shown but never set up";
    }
    for (size_t i = 0; i < info.coinDisplays->ChildCount(); ++i) {
      EXPECT_GT(info.coinDisplays->Child(i)->ChildCount(), 0u) << code << ": an empty coin group";
    }
    Walk(s.object, [&](Object& o) {
      const std::string where = code + "/" + o.Name();
      auto* box = o.GetComponent<platform::physics::BoxCollider>();
      // The branches run from the most specific to the most general. Only a solid collider that is
      // neither an obstacle nor an item falls through to the ground rule.
      if (o.GetComponent<runner::BarrierInformation>()) {
        EXPECT_EQ(o.Layer(), barrier) << where;
        EXPECT_TRUE(box && !box->isTrigger) << where << ": an obstacle needs a solid collider";
      } else if (o.GetComponent<runner::ItemInformation>()) {
        EXPECT_EQ(o.Layer(), itemLayer) << where;
        EXPECT_TRUE(box && box->isTrigger) << where << ": items are picked up through a trigger";
      } else if (box && !box->isTrigger) {
        EXPECT_EQ(o.Layer(), terrain) << where << ": a solid collider without obstacle data is ground";
      }
      if (o.GetComponent<runner::BarrierController>()) {
        EXPECT_EQ(o.Layer(), barrier) << where;
      }
    });
    // Ground: tiles of at most 5 m (the world bend needs short pieces) under every lane all along,
    // except the holes of the bonus road.
    const auto ground = GroundOf(*s.object);
    ASSERT_FALSE(ground.empty()) << code;
    // The extra centimetre allows for rounding when the box corners are transformed.
    for (const Box& g : ground) EXPECT_LE(g.z1 - g.z0, 5.01f) << code << ": a ground piece longer than 5 m";
    const bool bonus = s.theme == "bonus";
    for (int lane = 0; lane < 3 && !bonus; ++lane) {
      // Samples every half metre, starting 0.1 m inside the segment so that rounding at its edge
      // does not matter. A 40 m segment is sampled at -19.9, -19.4 and so on.
      for (float z = -0.5f * info.lengthTerrain + 0.1f; z < 0.5f * info.lengthTerrain; z += 0.5f) {
        const bool covered = std::any_of(ground.begin(), ground.end(), [&](const Box& g) {
          // Stricter than the fairness walk: the top must be within 0.01 of road level, not 0.3.
          // Both tile ends are included, so a sample exactly on a seam counts as covered.
          return g.x0 <= kLaneX[lane] && kLaneX[lane] <= g.x1 && g.z0 <= z && z <= g.z1 && std::abs(g.y1) < 0.01f;
        });
        EXPECT_TRUE(covered) << code << ": no ground under lane " << lane - 1 << " at z = " << z;
      }
    }
  }
}

TEST_F(RealCatalogueTest, ItemsPowerUpsBalloonsAndTheBonusRoad) {
  const auto normal = CodesOf(false), bonus = CodesOf(true);
  EXPECT_GE(CountItems(normal, core::TypeItems::balloon), 2) << "balloon spots on the normal roads";
  EXPECT_GE(CountItems(normal, core::TypeItems::roadBonus), 1) << "an entry to the bonus road";
  EXPECT_GE(CountItems(bonus, core::TypeItems::boxBonus), 1) << "the reward box";
  EXPECT_EQ(CountItems(normal, core::TypeItems::boxBonus), 0) << "the reward box belongs to the bonus road";
  EXPECT_EQ(CountItems(bonus, core::TypeItems::roadBonus) + CountItems(bonus, core::TypeItems::balloon), 0);
  std::set<core::TypeItems> powerUps;
  for (const auto& s : catalogue.Segments()) {
    const std::string code = Info(s).codeTerrain;
    int coins = 0;
    for (auto* item : All<runner::ItemInformation>(*s.object)) {
      const std::string where = code + "/" + item->GetObject().Name();
      coins += item->typeItem == core::TypeItems::coin;
      // Compares two truth values, so it fails both for a visible item without a model and for a
      // marker with a child. It relies on the order of the TypeItems values: whatever comes before
      // nextGate is a visible item.
      EXPECT_EQ(item->GetObject().ChildCount() > 0, item->typeItem < core::TypeItems::nextGate || item->typeItem == core::TypeItems::roadBonus ||
                                                         item->typeItem == core::TypeItems::boxBonus)
          << where << ": a visible item shows its model as its first child, a marker has none";
      // Coins are only counted and checked for a model; the rules below concern the other items.
      if (item->typeItem == core::TypeItems::coin) continue;
      // Only entries in the group that the track sets up on a pass are collected, so an item that
      // exists merely as an alternative does not satisfy the check at the end.
      if (Under(&item->GetObject(), Info(s).containDisplays)) powerUps.insert(item->typeItem);
      if (item->percentShow < 100 && item->typeItem != core::TypeItems::balloon) {
        EXPECT_NE(item->objectOther, nullptr) << where << ": a power-up shown by chance has an alternative";
      }
      if (item->objectOther) {
        EXPECT_TRUE(Under(item->objectOther, Info(s).containInsteads) || Under(item->objectOther, Info(s).coinInsteads))
            << where << ": an alternative must be hidden at every pass";
      }
    }
    EXPECT_GT(coins, 0) << code << " has no coins";
    if (s.theme == "bonus") {
      int tiles = 0;
      Walk(s.object, [&](Object& o) {
        if (o.GetComponent<platform::physics::BoxCollider>() && o.Layer() == Layer("ZOD-Terrain")) {
          EXPECT_EQ(o.Name(), "BonusRoadDown") << code << ": the bonus road is made of sinking tiles";
          ++tiles;
        }
      });
      // Without this, a bonus segment that had no tiles at all would pass the name check above.
      EXPECT_GT(tiles, 0) << code;
      EXPECT_FALSE(Info(s).supportMenu) << code << ": the menu never stands on the bonus road";
    }
  }
  for (core::TypeItems kind : {core::TypeItems::magnet, core::TypeItems::sneaker, core::TypeItems::jetpack, core::TypeItems::hoverboard}) {
    EXPECT_TRUE(powerUps.count(kind)) << "power-up " << static_cast<int>(kind) << " is never on the road";
  }
}

TEST_F(RealCatalogueTest, EveryKindOfObstacleIsOnTheRoad) {
  int low = 0, high = 0, trains = 0, oncoming = 0, ramps = 0, blocks = 0, walls = 0, slowing = 0, byChance = 0;
  for (const auto& s : catalogue.Segments()) {
    for (auto* b : All<runner::BarrierInformation>(*s.object)) {
      const Object& o = b->GetObject();
      const Box w = WorldBox(o, *o.GetComponent<platform::physics::BoxCollider>());
      const auto* controller = o.GetComponentInParent<runner::BarrierController>();
      // Walls are dealt with first because they stand outside the groups and need no controller,
      // which is required of every other obstacle below.
      if (b->isWallLeft || b->isWallRight) {
        ++walls;
        EXPECT_TRUE(b->neverDestroy) << o.Name() << ": a hoverboard save never removes the side walls";
        // Checks both directions at once: the left flag must be set exactly when the whole box
        // lies at negative x.
        EXPECT_EQ(b->isWallLeft, w.x1 < 0) << "the left wall stands on the -x side";
        continue;
      }
      ASSERT_NE(controller, nullptr) << Info(s).codeTerrain << "/" << o.Name() << ": an obstacle the track sets up";
      EXPECT_NEAR(controller->lengthBarrier, w.z1 - w.z0, 0.2f)  // a ramp's box is tilted: a little longer
          << Info(s).codeTerrain << "/" << o.Name() << ": lengthBarrier is the obstacle's length";
      byChance += controller->percentShow < 100;
      // The declared type is tested before the shape, otherwise a ramp or a slowing obstacle would
      // be counted by its height. Movement comes next, so that an oncoming train is not counted
      // among the standing ones.
      if (b->typeBarrier == runner::TypeBarrier::neverFall) ++ramps;
      else if (b->typeBarrier == runner::TypeBarrier::slowSpeed) ++slowing;
      else if (controller->speedMove > 0) {
        ++oncoming;
        EXPECT_FALSE(controller->audioHorn.empty()) << o.Name() << ": an oncoming train sounds its horn";
      }
      else if (w.y0 >= kRollClear) ++high;
      else if (w.y1 <= kJumpClear) ++low;
      else if (w.y1 <= kRoofMax) ++trains;
      else ++blocks;
    }
  }
  EXPECT_GT(low, 0);
  EXPECT_GT(high, 0);
  EXPECT_GT(trains, 0);
  EXPECT_GE(oncoming, 3) << "an oncoming train in every normal theme";
  EXPECT_GT(ramps, 0);
  EXPECT_GT(blocks, 0);
  EXPECT_GT(walls, 0);
  EXPECT_GT(slowing, 0);
  EXPECT_GT(byChance, 0) << "obstacles shown by chance, with their replacements";
}

TEST_F(RealCatalogueTest, SegmentsThatCannotStartTheMenuSaySo) {
  // The menu stands the runner at the start of the resume segment: not in a tunnel (the head start
  // would be allowed inside it), not on the bonus-road entry, not among trains and ramps.
  for (const auto& s : catalogue.Segments()) {
    const auto& info = Info(s);
    // Bonus segments have a flat rule of their own, checked in the items test: they never support
    // the menu.
    if (s.theme == "bonus") continue;
    bool unfit = false;
    for (auto* item : All<runner::ItemInformation>(*s.object)) {
      unfit |= item->typeItem == core::TypeItems::startTunner || item->typeItem == core::TypeItems::endTunner ||
               item->typeItem == core::TypeItems::roadBonus;
    }
    for (auto* b : All<runner::BarrierInformation>(*s.object)) {
      const Object& o = b->GetObject();
      auto* box = o.GetComponent<platform::physics::BoxCollider>();
      if (b->isWallLeft || b->isWallRight || !box) continue;
      const Box w = WorldBox(o, *box);
      // Besides ramps, this picks out boxes with the height of a train. A box from 0 to 4.5 makes
      // the segment unfit, while a low barrier up to 1.2 or a block up to 6 does not.
      unfit |= b->typeBarrier == runner::TypeBarrier::neverFall || (w.y1 > kJumpClear && w.y1 <= kRoofMax && w.y0 < kRollClear);
    }
    // An equality, so a segment that is fit but not marked for the menu fails just as one that is
    // marked wrongly.
    EXPECT_EQ(info.supportMenu, !unfit) << info.codeTerrain;
  }
}

TEST_F(RealCatalogueTest, EveryPatternLeavesAWayThroughFromEveryLane) {
  for (const auto& s : catalogue.Segments()) {
    auto& info = Info(s);
    const auto ground = GroundOf(*s.object);
    // Each combination of shown and replaced entries is walked separately, because a way through
    // in one of them says nothing about the others.
    for (const Layout& layout : Layouts(info)) {
      for (const Obstacle& o : layout.obstacles) {
        if (o.moving) {
          // The fairness walk covers one segment at a time, so a sweep that began before the
          // segment's start would be cut off and go unnoticed.
          EXPECT_GE(o.sweepFrom, -0.5f * info.lengthTerrain)
              << info.codeTerrain << "/" << o.name << ": an oncoming train must meet the runner within its own segment";
        }
      }
      for (const Obstacle& ramp : layout.obstacles) {
        if (!ramp.ramp) continue;
        EXPECT_LT(ramp.rampLow.y, 0.3f) << info.codeTerrain << "/" << ramp.name << ": a ramp starts on the ground";
        const bool leads = std::any_of(layout.obstacles.begin(), layout.obstacles.end(), [&](const Obstacle& o) {
          const float lane = 0.5f * (ramp.box.x0 + ramp.box.x1);
          // Looks for a standing obstacle that covers the ramp's centre line, begins within 0.5 m
          // of the slope's far end and has its top within 0.3 m of it. That is tighter than the
          // 0.75 m the walk itself accepts.
          return !o.ramp && !o.moving && o.box.x0 < lane && lane < o.box.x1 && std::abs(o.box.z0 - ramp.rampHigh.z) < 0.5f &&
                 std::abs(o.box.y1 - ramp.rampHigh.y) < 0.3f;
        });
        EXPECT_TRUE(leads) << info.codeTerrain << "/" << ramp.name << ": a ramp ends on the roof of a train in its lane";
      }
      Fairness walk(info.lengthTerrain, layout.obstacles, ground);
      for (int lane = 0; lane < 3; ++lane) {
        // All three starting lanes are tried, since the segment before may let the runner out in
        // any of them.
        const std::string stuck = walk.Through(lane);
        EXPECT_EQ(stuck, "") << info.codeTerrain << " entered in lane " << lane - 1 << " [" << layout.label << "]";
      }
    }
  }
}

// The model itself: patterns that must be refused.
TEST(FairnessModel, RefusesShutRoadsAndAcceptsWaysThrough) {
  // The arguments give z before y, while Box stores y before z. Each wall is 4 m wide, so lane 0's
  // covers x from -7 to -3: all of its own lane and nothing of the next.
  auto wall = [](int lane, float z0, float z1, float y0, float y1) {
    Obstacle o;
    o.name = "test";
    o.box = {kLaneX[lane] - 2, kLaneX[lane] + 2, y0, y1, z0, z1};
    return o;
  };
  // One slab under all lanes for the whole 40 m with its top at y = 0, so no case contains a hole.
  std::vector<Box> ground{{-10, 10, -1, 0, -20, 20}};
  // Joins the three answers, so a pattern is fair only when every starting lane gets through.
  auto fair = [&](std::vector<Obstacle> obstacles) {
    Fairness f(40, std::move(obstacles), ground);
    std::string all;
    for (int lane = 0; lane < 3; ++lane) all += f.Through(lane);
    return all.empty();
  };
  EXPECT_TRUE(fair({}));
  // Each barrier covers two cells and its top is under 1.5, so all lanes stay passable without a
  // change.
  EXPECT_TRUE(fair({wall(0, 0, 0.6f, 0, 1.2f), wall(1, 0, 0.6f, 0, 1.2f), wall(2, 0, 0.6f, 0, 1.2f)})) << "jump all";
  EXPECT_TRUE(fair({wall(0, 0, 0.6f, 1.6f, 6), wall(1, 0, 0.6f, 1.6f, 6), wall(2, 0, 0.6f, 1.6f, 6)})) << "roll all";
  EXPECT_FALSE(fair({wall(0, 0, 3, 0, 6), wall(1, 0, 3, 0, 6), wall(2, 0, 3, 0, 6)})) << "three walls";
  // Two changes take 16 m. Starting at the first cell the runner arrives near z = -3.9, just
  // before the walls at 0.
  EXPECT_TRUE(fair({wall(0, 0, 3, 0, 6), wall(1, 0, 3, 0, 6)})) << "one lane open, 20 m to reach it";
  // Only 2 m of road lie before the walls, while even a single change needs 8. Starting in lane 2
  // would work; the other two starts fail.
  EXPECT_FALSE(fair({wall(0, -18, -15, 0, 6), wall(1, -18, -15, 0, 6)})) << "too close to the start to cross two lanes";
  // The side walls force everyone into the middle by z = 0, and from their end at 3 only 3 m
  // remain before the middle is shut.
  EXPECT_FALSE(fair({wall(0, 0, 3, 0, 6), wall(2, 0, 3, 0, 6), wall(1, 6, 9, 0, 6)}))
      << "walls on the sides, then in the middle 3 m later: no time to change lanes";
  // Eight metres are 32 jump cells, twice the longest run allowed, so LimitRuns shuts all three
  // lanes.
  EXPECT_FALSE(fair({wall(0, 0, 8, 0, 1.2f), wall(1, 0, 8, 0, 1.2f), wall(2, 0, 8, 0, 1.2f)})) << "an 8 m long jump";
  Obstacle train = wall(1, 0, 20, 0, 4.5f);
  EXPECT_FALSE(fair({wall(0, 0, 20, 0, 4.5f), train, wall(2, 0, 20, 0, 4.5f)})) << "trains without a ramp";
  // A start in a side lane reaches the middle near z = -11.9 after one change, in time for the
  // foot of the ramp at -10. The ramp and the train behind it then meet at z = 0 with equal
  // heights.
  Obstacle ramp = wall(1, -10, 0, 0, 4.5f);
  ramp.ramp = true;
  ramp.rampLow = {0, 0, -10};
  ramp.rampHigh = {0, 4.5f, 0};
  EXPECT_TRUE(fair({wall(0, 0, 20, 0, 4.5f), ramp, train, wall(2, 0, 20, 0, 4.5f)})) << "up the ramp onto the roof";
  // The last ramp cell is now at about 1.98, well under the 3.75 needed for a roof at 4.5.
  ramp.rampHigh.y = 2;
  EXPECT_FALSE(fair({wall(0, 0, 20, 0, 4.5f), ramp, train, wall(2, 0, 20, 0, 4.5f)})) << "a ramp that stops short";
  Obstacle oncoming = wall(1, 10, 20, 0, 4.5f);
  oncoming.moving = true;
  // The middle lane is shut from z = -15 on, although the train itself stands at 10. Judged by its
  // box alone, the pattern would pass the side walls in the middle.
  oncoming.sweepFrom = -15;
  EXPECT_FALSE(fair({wall(0, 0, 3, 0, 6), oncoming, wall(2, 0, 3, 0, 6)})) << "the oncoming train fills the open lane";
}

// ---- bad files ------------------------------------------------------------------------------------

class BadCatalogueTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // The test's name and the fixture's address go into the folder name, so tests do not write
    // into each other's copies. Anything left under that name is removed before the copy.
    folder = fs::path(testing::TempDir()) /
             ("track-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
              std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& f : fs::directory_iterator(kContent)) {
      if (f.path().extension() == ".json") fs::copy_file(f.path(), folder / f.path().filename());
    }
  }
  // Googletest calls this even when the test has failed, so the copied files do not pile up in the
  // temporary folder.
  void TearDown() override { fs::remove_all(folder); }

 public:  // the spoiling steps of the cases below use these
  // The result is dereferenced unchecked, so the file must exist and parse. It is therefore used
  // on a fresh copy, before the spoiling step writes anything.
  platform::data::Json Read(const std::string& file) { return *platform::data::ReadJsonFile((folder / file).string()); }
  // The stream is a temporary that is closed at the end of the statement, so the file is complete
  // on disk before the catalogue is loaded.
  void Write(const std::string& file, const platform::data::Json& j) { std::ofstream(folder / file) << j.dump(1); }
  void WriteText(const std::string& file, const std::string& text) { std::ofstream(folder / file) << text; }

  fs::path folder;
};

TEST_F(BadCatalogueTest, BadFilesStopWithTheFileTheEntryAndTheProblem) {
  // Each case changes one thing in a copy of the real files and lists the pieces the error must
  // contain. The JSON indexes start at 0, but the messages number segments from 1 and scenes from
  // 0: segments[2] is reported as segment 3, scenes[1] as scene 1. The cases depend on the order
  // of entries in the real content.
  const struct {
    const char* what;
    std::function<void(BadCatalogueTest&)> spoil;
    std::vector<std::string> message;  // every part must appear
  } cases[] = {
      {"a scene code without a template",
       [](BadCatalogueTest& t) {
         auto j = t.Read("scenes.json");
         j["scenes"][1]["codes"][3] = "H99";
         t.Write("scenes.json", j);
       },
       {"scenes.json", "scene 1 (Harbour)", "the code H99 has no segment"}},
      {"a duplicate code",
       [](BadCatalogueTest& t) {
         auto j = t.Read("desert.json");
         j["segments"][2]["components"][0]["codeTerrain"] = "C01";
         t.Write("desert.json", j);
       },
       {"desert.json", "segment 3", "the code C01 is already the code of a segment of", "city.json"}},
      {"an unknown field",
       [](BadCatalogueTest& t) {
         auto j = t.Read("city.json");
         j["segments"][1]["components"][0]["lengthTerain"] = 20;
         t.Write("city.json", j);
       },
       {"city.json", "segment 2", "'C01'", "TerrainInformation has no field lengthTerain"}},
      {"an unknown field deep inside",
       [](BadCatalogueTest& t) {
         auto j = t.Read("harbour.json");
         // Replaces the entry's whole component list, so the misspelt field is the one thing left
         // to complain about at this depth, and the message must give the path down to the object.
         j["segments"][1]["children"][0]["children"][0]["components"] = {{{"type", "BarrierController"}, {"spedMove", 1}}};
         t.Write("harbour.json", j);
       },
       {"harbour.json", "segment 2", "H01/ContainDisplays", "BarrierController has no field spedMove"}},
      {"a variant that is not on its scene's road",
       [](BadCatalogueTest& t) {
         auto j = t.Read("scenes.json");
         // Puts another code in C09's place instead of removing it, so the road keeps its length
         // and the missing variant is the problem that gets reported.
         for (auto& c : j["scenes"][0]["codes"]) if (c == "C09") c = "C00";
         t.Write("scenes.json", j);
       },
       {"scenes.json", "scene 0 (City)", "the variant C09 of C01 is not on this scene's road"}},
      {"a road too short for the segments on show",
       [](BadCatalogueTest& t) {
         auto j = t.Read("scenes.json");
         j["scenes"][2]["codes"] = {"D00", "D01", "D02", "D05", "D03"};
         t.Write("scenes.json", j);
       },
       {"scenes.json", "scene 2 (Desert)", "the road has 5 codes; it needs more than 4 on show plus 1"}},
      {"a single normal scene",
       [](BadCatalogueTest& t) {
         auto j = t.Read("scenes.json");
         // With scenes 1 and 2 turned into bonus scenes, only scene 0 is still normal.
         j["scenes"][1]["kind"] = "bonus";
         j["scenes"][2]["kind"] = "bonus";
         t.Write("scenes.json", j);
       },
       {"at least two normal scenes"}},
      {"a zero length",
       [](BadCatalogueTest& t) {
         auto j = t.Read("bonus.json");
         j["segments"][0]["components"][0]["lengthTerrain"] = 0;
         t.Write("bonus.json", j);
       },
       {"bonus.json", "segment 1 (B01)", "the length must be positive"}},
      {"a missing prefab",
       [](BadCatalogueTest& t) {
         auto j = t.Read("city.json");
         j["segments"][0]["prefab"] = "Road7";
         t.Write("city.json", j);
       },
       {"city.json", "segment 1", "no prefab is named 'Road7'"}},
      {"broken JSON", [](BadCatalogueTest& t) { t.WriteText("desert.json", "{ \"segments\": [ "); }, {"desert.json"}},
      {"an unknown key in a file",
       [](BadCatalogueTest& t) {
         auto j = t.Read("scenes.json");
         j["scenery"] = 1;
         t.Write("scenes.json", j);
       },
       {"scenes.json", "unknown key \"scenery\""}},
      {"a bad scene kind",
       [](BadCatalogueTest& t) {
         auto j = t.Read("scenes.json");
         // Differs from the accepted word only by its capital letter, so the comparison must
         // respect case.
         j["scenes"][3]["kind"] = "Bonus";
         t.Write("scenes.json", j);
       },
       {"scenes.json", "scene 3 (BonusRoad)", "\"kind\" must be \"normal\" or \"bonus\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy of the real catalogue for each case.
    for (const auto& f : fs::directory_iterator(kContent)) {
      // Overwriting undoes what the previous case wrote; without that option copy_file would fail
      // on the files already there.
      if (f.path().extension() == ".json") fs::copy_file(f.path(), folder / f.path().filename(), fs::copy_options::overwrite_existing);
    }
    c.spoil(*this);
    // Each case gets new scene data, so nothing registered by an earlier attempt can affect the
    // result. The catalogue object itself is reused on purpose of the checks below: after each
    // refusal it must be empty.
    platform::engine::SceneData fresh{e};
    std::string error;
    EXPECT_FALSE(catalogue.Load(folder.string(), fresh, parent, &error));
    for (const std::string& part : c.message) EXPECT_NE(error.find(part), std::string::npos) << "got: " << error;
    // Also guards the next case, since all of them load under the same parent.
    EXPECT_EQ(parent->ChildCount(), 0u) << "a refused catalogue leaves no templates behind";
    EXPECT_TRUE(catalogue.Segments().empty());
  }
  // The untouched copy loads.
  for (const auto& f : fs::directory_iterator(kContent)) {
    if (f.path().extension() == ".json") fs::copy_file(f.path(), folder / f.path().filename(), fs::copy_options::overwrite_existing);
  }
  platform::engine::SceneData fresh{e};
  std::string error;
  // Shows that the refusals came from the spoiled entries and not from the copying, and that the
  // same catalogue object can still load after a series of refusals.
  EXPECT_TRUE(catalogue.Load(folder.string(), fresh, parent, &error)) << error;
}

TEST_F(BadCatalogueTest, AnEmptyOrMissingFolderIsRefused) {
  std::string error;
  // A missing folder and an existing one without files are separate cases with different messages:
  // the first must name the path, the second must say that no catalogue files were found.
  EXPECT_FALSE(catalogue.Load((folder / "nowhere").string(), data, parent, &error));
  EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
  fs::create_directories(folder / "empty");
  EXPECT_FALSE(catalogue.Load((folder / "empty").string(), data, parent, &error));
  EXPECT_NE(error.find("no track catalogue files"), std::string::npos) << error;
}

}  // namespace
}  // namespace track::test
