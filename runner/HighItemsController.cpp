/*
 * Lays a trail of pooled coins and items ahead of the runner while a flight is in use, and plays
 * the pickup effects and the glints on coins. FixedUpdate drives the trail: it places a coin at
 * the far end, waits until the road has brought it near enough, then places the next, changing
 * lane after a random run. Placed objects ride on the last road segment and return to the pool
 * when the flight ends. An inactive object counts as free throughout. Start has to fill the glint
 * tables before PlayEffectCoin can find a glint, and LateUpdate then keeps each glint on its coin.
 */
#include "runner/HighItemsController.h"

#include "core/Modules.h"
#include "core/PanelShowUseItem.h"
#include "platform/engine/StateReport.h"
#include "runner/MagnetController.h"
#include "runner/MoveToMagnet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/RectTransform.h"
#include "runner/HeroController.h"
#include "runner/ItemInformation.h"
#include "runner/PlayParticle.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

namespace runner {
namespace {

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. This matters for the half run
// length in FixedUpdate, where a rangeChange.x of 5 puts the side items at count 2.
int Round(float v) { return static_cast<int>(platform::engine::RoundHalfEven(v)); }

// The object's own particle system wins over one found among its children. Null in gives null out,
// so callers can pass the result of LiveGlint straight in.
platform::particles::ParticleSystem* ParticlesOf(const platform::engine::Object* o) {
  if (!o) return nullptr;
  if (auto* own = o->GetComponent<platform::particles::ParticleSystem>()) return own;
  return o->GetComponentInChildren<platform::particles::ParticleSystem>(true);
}

}  // namespace

// The trail's running state, such as oldIndexCoins and runCoinLane, is registered beside its
// settings. The glint tables, the candidates and trackId are not: they are built while running.
void HighItemsController::Register(platform::engine::ClassBuilder<HighItemsController>& b) {
  b.Method("ResetAllItems", &HighItemsController::ResetAllItems);
  b.Field("heighItems", &HighItemsController::heighItems);
  b.Field("heighOverFlight", &HighItemsController::heighOverFlight);
  b.Field("farMaxItems", &HighItemsController::farMaxItems);
  b.Field("rangeChange", &HighItemsController::rangeChange);
  b.Field("percentItems", &HighItemsController::percentItems);
  b.RefList("listCoins", &HighItemsController::listCoins);
  b.RefList("listItems", &HighItemsController::listItems);
  b.RefList("listParCoins", &HighItemsController::listParCoins);
  b.RefList("listParEatCoins", &HighItemsController::listParEatCoins);
  b.RefList("listParEatItems", &HighItemsController::listParEatItems);
  b.Field("lockAllItem", &HighItemsController::lockAllItem);
  b.Field("oldIndexCoins", &HighItemsController::oldIndexCoins);
  b.Field("runCoinLane", &HighItemsController::runCoinLane);
  b.Field("totalCoinLane", &HighItemsController::totalCoinLane);
  b.Field("indexLane", &HighItemsController::indexLane);
  b.Field("oldLane", &HighItemsController::oldLane);
  b.Field("distance", &HighItemsController::distance);
}

// Glints are remembered by instance id, not by pointer, so that one destroyed later is looked up
// and found missing. An empty entry gets 0, which keeps the indices in step with listParCoins.
void HighItemsController::Start() {
  glintIds.clear();
  for (const platform::engine::Object* o : listParCoins) glintIds.push_back(o ? o->InstanceId() : 0);
  // Runs parallel to glintIds: the id of the coin each glint follows, 0 for none.
  glintOwners.assign(glintIds.size(), 0);
  // The candidates are drawn from listItems, so this room is enough for PlaceItemsBeside to fill
  // the list during play without allocating.
  candidates.reserve(listItems.size());
  // The callback holds this object's pointer, so OnDestroy has to remove the section before the
  // object is gone.
  platform::engine::StateReport::SetSection("items", [this] { return ItemsReport(GetObject().GetEngine()); });
}

void HighItemsController::OnDestroy() {
  // Cleared only if it still names this object; a pool that has since taken its place is left
  // alone.
  if (core::Modules::poolOthers == &GetObject()) core::Modules::poolOthers = nullptr;
  platform::engine::StateReport::RemoveSection("items");
}

platform::data::Json HighItemsController::ItemsReport(const platform::engine::Engine& engine) {
  int coins = 0, items = 0, pulled = 0, missionItems = 0;
  platform::data::Json letters = platform::data::Json::array();  // the challenge letters on the road, by their letter
  platform::data::Json magnets = platform::data::Json::array();
  platform::data::Json panels = platform::data::Json::array();
  engine.ForEachObject([&](platform::engine::Object& o) {
    // Pooled objects waiting for use are inactive and so stay out of every count.
    if (!o.ActiveInHierarchy()) return;
    if (o.GetComponent<MoveToMagnet>()) ++pulled;
    if (const auto* item = o.GetComponent<ItemInformation>(); item && item->startNow) {
      const core::TypeItems kind = item->typeItem;
      // Gates and tunnel ends are triggers on the road, not things to collect, so they are left
      // out of the item count.
      const bool marker = kind == core::TypeItems::nextGate || kind == core::TypeItems::startTunner || kind == core::TypeItems::endTunner;
      // A coin still waiting for its reveal counts as live: it is on the road, only not shown yet.
      if (kind == core::TypeItems::coin) ++coins;
      else if (!marker) ++items;
      // Mission items and letters are reported only while their model is visible. One that is
      // started but hidden still counts under items.
      const bool modelShown = item->meshShow && item->meshShow->ActiveInHierarchy();
      if (kind == core::TypeItems::missions && modelShown) ++missionItems;
      if (kind == core::TypeItems::challenge && modelShown) letters.push_back(item->valueText);
    }
    for (size_t i = 0; i < o.ComponentCount(); ++i) {  // an object may carry more than one pull
      const auto* magnet = dynamic_cast<const MagnetController*>(o.ComponentAt(i));
      if (!magnet || !magnet->IsActiveAndEnabled()) continue;
      magnets.push_back({{"on", o.Name()}, {"typeMagnet", static_cast<int>(magnet->typeMagnet)}, {"scans", magnet->scans}});
    }
    if (const auto* panel = o.GetComponent<core::PanelShowUseItem>(); panel && o.ActiveSelf()) {
      platform::data::Json entry{{"kind", static_cast<int>(panel->codeItemNow)}, {"slot", panel->numberSlot},
                           {"totalTime", panel->totalTime}, {"runTimeCool", panel->runTimeCool}};
      // Where the panel shows on the screen, in pixels from the bottom-left corner: x, y, width, height.
      if (const auto* rect = o.GetComponent<platform::ui::RectTransform>()) {
        const platform::render::Rect r = rect->ScreenRect();
        entry["screen"] = {r.x, r.y, r.width, r.height};
      }
      panels.push_back(std::move(entry));
    }
  });
  return platform::data::Json{{"coins", coins},       {"items", items},
                        {"pulled", pulled},     {"missionItems", missionItems},
                        {"letters", std::move(letters)}, {"magnets", std::move(magnets)},
                        {"panels", std::move(panels)}};
}

// Brings the whole trail home. The final SetActive(false) is also what marks an object as free for
// FixedUpdate and PlaceItemsBeside.
void HighItemsController::ResetAllItems() {
  for (const auto* list : {&listCoins, &listItems}) {
    for (platform::engine::Object* item : *list) {
      if (!item) continue;
      if (auto* info = item->GetComponent<ItemInformation>()) info->ResetItem();
      item->SetParent(&GetObject(), false);  // back on the pool, off whatever segment carried it
      item->SetActive(false);
    }
  }
}

// Room for a flight in play: every segment of the pools can carry the whole trail, and the trail's
// colliders have their place in the physics world before their first showing.
void HighItemsController::PrepareTrail() {
  // The worst case is the whole trail on one segment. With 20 coins and 6 items, a segment that
  // has 12 children gets room for 38.
  const size_t trail = listCoins.size() + listItems.size();
  if (const auto* pools = core::Modules::poolTerrains ? core::Modules::poolTerrains->GetComponent<track::CreatePoolTerrains>() : nullptr) {
    for (const track::ListUseTerrain& scene : pools->listUseTerrain) {
      for (track::TerrainInformation* segment : scene.listTerrain) {
        if (segment) segment->GetObject().ReserveChildren(segment->GetObject().ChildCount() + trail);
      }
    }
  }
  auto& physics = GetObject().GetEngine().GetSystem<platform::physics::PhysicsWorld>();
  std::vector<platform::physics::Collider*> colliders;
  for (const auto* list : {&listCoins, &listItems}) {
    for (platform::engine::Object* item : *list) {
      if (!item) continue;
      // The list is reused for each item, so it must be emptied first.
      colliders.clear();
      item->GetComponentsInChildren<platform::physics::Collider>(colliders, true);
      for (platform::physics::Collider* collider : colliders) physics.PrepareCollider(*collider);
    }
  }
}

// ---- the flight trail ----

void HighItemsController::FixedUpdate() {
  if (core::Modules::statusGame != core::StatusGame::play) return;
  if (!core::Modules::useJumper && !core::Modules::useRocket && !core::Modules::useCable) {
    // lockAllItem makes the clean-up happen once after a flight instead of at every step; the next
    // flight unlocks it again.
    if (!lockAllItem) {
      ResetAllItems();
      lockAllItem = true;
    }
    return;
  }
  lockAllItem = false;
  if (listCoins.empty()) return;
  // An index that does not fit the list falls back to the first coin, so the access below stays in
  // range.
  if (oldIndexCoins < 0 || static_cast<size_t>(oldIndexCoins) >= listCoins.size()) oldIndexCoins = 0;
  platform::engine::Object* last = listCoins[oldIndexCoins];
  if (!last) return;
  // The last coin placed is inactive when a flight begins after the reset, or when it has been
  // picked up. The trail then starts anew from this coin, and this is the only place where its
  // height is taken from the flight.
  if (!last->ActiveSelf()) {
    FollowFlightHeight();
    PlaceTrailObject(last, 5.0f * static_cast<float>(indexLane));
    DrawRunLength();
    return;
  }
  // Keeps the spacing. With farMaxItems 100 and distance 4, the next coin waits until the last one
  // has come to z 96 or nearer.
  if (last->Position().z > farMaxItems - distance) return;
  size_t free = listCoins.size();
  for (size_t i = 0; i < listCoins.size(); ++i) {
    if (listCoins[i] && !listCoins[i]->ActiveSelf()) {
      free = i;
      break;
    }
  }
  // With every coin in use nothing is placed; the trail goes on at a later step, once one is free.
  if (free == listCoins.size()) return;
  float x = 5.0f * static_cast<float>(indexLane);
  // The first coin after a lane change lies halfway between the lanes, which are 5 apart: from
  // lane 0 to 1 at x 2.5, from lane -1 to 0 at x -2.5. Whichever of the two lanes is not the
  // middle one gives the sign.
  if (oldLane != indexLane) {
    x = 2.5f * static_cast<float>(indexLane != 0 ? indexLane : oldLane);
    oldLane = indexLane;
  }
  PlaceTrailObject(listCoins[free], x);
  oldIndexCoins = static_cast<int>(free);
  runCoinLane += 1;
  // The equality lets side items appear at most once in a run, around the middle of the shortest
  // one: with rangeChange.x 10, when the count reaches 5. A percentItems of 30 passes for draws 0
  // to 29; the trampoline passes whatever the draw.
  if (runCoinLane == Round(rangeChange.x * 0.5f) &&
      (platform::engine::Random::RangeInt(0, 100) < percentItems || core::Modules::useJumper)) {
    PlaceItemsBeside();
  }
  if (runCoinLane >= totalCoinLane) {
    oldLane = indexLane;
    // From an outer lane the trail returns to the middle, and from the middle it goes to either
    // side with equal chance, so it does not cross two lanes at once.
    indexLane = indexLane != 0 ? 0 : (platform::engine::Random::RangeInt(0, 2) == 0 ? -1 : 1);
    DrawRunLength();
  }
}

// A trail lies where the flight under way holds the runner (the character's jetpack, hoverbike or
// trampoline height), heighOverFlight above its feet, so the runner's body passes through the coins.
void HighItemsController::FollowFlightHeight() {
  const auto* hero = core::Modules::mainCharacter ? core::Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
  // Without a runner the height stays as it was.
  if (!hero) return;
  const float flight = core::Modules::useRocket ? hero->jumpRocketHeight
                       : core::Modules::useCable ? hero->jumpCableHeight
                                           : hero->jumpJumperHeight;
  heighItems = flight + heighOverFlight;
}

void HighItemsController::DrawRunLength() {
  // The upper bound is not drawn: a range of 8 to 15 gives 8 to 14.
  totalCoinLane = platform::engine::Random::RangeInt(Round(rangeChange.x), Round(rangeChange.y));
  // Counting starts at 1, so a length of 8 is reached after seven further coins.
  runCoinLane = 1;
}

// Puts items level with the newest coin, in lanes the trail is not using. Mode 0 places one; mode
// 1, which the trampoline always takes, fills both other lanes.
void HighItemsController::PlaceItemsBeside() {
  candidates.clear();
  const bool jump = core::Modules::useJumper;
  for (size_t i = 0; i < listItems.size(); ++i) {
    platform::engine::Object* o = listItems[i];
    // An active item is still lying on the road from an earlier placement and cannot be used
    // twice.
    if (!o || o->ActiveSelf()) continue;
    if (!jump) {
      // The flight itself cannot be offered again in flight.
      const auto* info = o->GetComponent<ItemInformation>();
      if (info && (info->typeItem == core::TypeItems::jetpack || info->typeItem == core::TypeItems::hoverbike)) continue;
    }
    candidates.push_back(static_cast<int>(i));
  }
  const int mode = jump ? 1 : platform::engine::Random::RangeInt(0, 2);
  int lanes[2] = {0, 0};
  int count = 0;
  if (mode == 0) {
    if (candidates.empty()) return;
    // Beside an outer lane the single item goes to the middle; beside the middle it goes to a
    // random side.
    lanes[0] = indexLane != 0 ? 0 : (platform::engine::Random::RangeInt(0, 2) == 0 ? -1 : 1);
    count = 1;
  } else {
    // Two lanes need two different items. With only one free, nothing is placed this time.
    if (candidates.size() < 2) return;
    if (indexLane == -1) lanes[0] = 0, lanes[1] = 1;
    else if (indexLane == 1) lanes[0] = 0, lanes[1] = -1;
    else lanes[0] = -1, lanes[1] = 1;
    count = 2;
  }
  for (int k = 0; k < count; ++k) {
    const int pick = platform::engine::Random::RangeInt(0, static_cast<int>(candidates.size()));
    PlaceTrailObject(listItems[candidates[pick]], 5.0f * static_cast<float>(lanes[k]));
    // Taking the pick out of the list keeps the second lane from drawing the same object, which
    // would just move it away from the first.
    candidates.erase(candidates.begin() + pick);
  }
}

// Needs a non-null object. The position is set after the parent because SetParent is told not to
// preserve the place in the world, and CallStart comes last so that the item starts where it will
// lie. Being a child of the segment is what carries it towards the runner.
void HighItemsController::PlaceTrailObject(platform::engine::Object* o, float x) {
  o->SetActive(true);
  o->SetParent(LastSegment(), false);
  o->SetPosition({x, heighItems, farMaxItems});
  if (auto* info = o->GetComponent<ItemInformation>()) info->CallStart();
}

// The track is remembered by id, so one that has been destroyed is simply not found and a new
// search is made. Id 0 means none is known. If there is no track or no segment showing, the pool
// itself serves as the parent.
platform::engine::Object* HighItemsController::LastSegment() {
  platform::engine::Engine& e = GetObject().GetEngine();
  platform::engine::Object* trackObject = trackId ? e.FindObjectById(trackId) : nullptr;
  track::TerrainController* track = trackObject ? trackObject->GetComponent<track::TerrainController>() : nullptr;
  if (!track) {
    track = e.FindComponentOfType<track::TerrainController>();
    trackId = track ? track->GetObject().InstanceId() : 0;
  }
  if (!track || track->listShowTerrain.empty() || !track->listShowTerrain.back()) return &GetObject();
  return &track->listShowTerrain.back()->GetObject();
}

// ---- pickup effects ----

platform::engine::Object* HighItemsController::LiveGlint(size_t index) const {
  // Id 0 stands for an empty entry in listParCoins, so no lookup is made for it.
  if (index >= glintIds.size() || glintIds[index] == 0) return nullptr;
  platform::engine::Object* o = GetObject().GetEngine().FindObjectById(glintIds[index]);
  return o && !o->IsDestroyed() ? o : nullptr;
}

platform::engine::Object* HighItemsController::GlintOwner(size_t index) const {
  if (index >= glintOwners.size() || glintOwners[index] == 0) return nullptr;
  platform::engine::Object* coin = GetObject().GetEngine().FindObjectById(glintOwners[index]);
  // A coin that is picked up or returned to the pool becomes inactive, and from then on it no
  // longer counts as the glint's owner.
  return coin && !coin->IsDestroyed() && coin->ActiveInHierarchy() ? coin : nullptr;
}

// Takes the first glint that is not playing and ties it to the coin by id. If all are busy, the
// coin simply goes without one.
void HighItemsController::PlayEffectCoin(platform::engine::Object* parent) {
  if (!parent) return;
  for (size_t i = 0; i < glintIds.size(); ++i) {
    platform::engine::Object* glint = LiveGlint(i);
    platform::particles::ParticleSystem* particles = ParticlesOf(glint);
    if (!particles || particles->IsPlaying()) continue;
    // Overwrites an earlier coin if that glint had finished playing while its coin was still on
    // the road.
    glintOwners[i] = parent->InstanceId();
    glint->SetActive(true);
    glint->SetPosition(parent->Position());
    particles->Play();
    return;
  }
}

void HighItemsController::LateUpdate() { FollowCoins(); }

void HighItemsController::FollowCoins() {
  for (size_t i = 0; i < glintOwners.size(); ++i) {
    if (glintOwners[i] == 0) continue;
    platform::engine::Object* glint = LiveGlint(i);
    platform::engine::Object* coin = GlintOwner(i);
    platform::particles::ParticleSystem* particles = ParticlesOf(glint);
    if (!glint || !coin || !particles) {
      // The coin was picked up, passed or went with its scene: the glint is free again.
      glintOwners[i] = 0;
      // Stopping makes IsPlaying false, which is how PlayEffectCoin recognises a glint it may
      // take.
      if (particles) particles->StopAndClear();
      continue;
    }
    glint->SetPosition(coin->Position());
  }
}

// Shows the first idle effect of the pool at the point. When all are still playing the pickup has
// no effect shown, and a running one is not cut short.
void HighItemsController::PlayEffect(const std::vector<platform::engine::Object*>& pool, platform::engine::Vector3 point, bool isCoins) {
  for (platform::engine::Object* o : pool) {
    auto* effect = o ? o->GetComponent<PlayParticle>() : nullptr;
    if (!effect || effect->IsPlay()) continue;
    o->SetActive(true);
    o->SetPosition(point);
    effect->Play(isCoins);
    return;
  }
}

void HighItemsController::PlayEffectEatCoins(platform::engine::Vector3 point) { PlayEffect(listParEatCoins, point, true); }

void HighItemsController::PlayEffectEatItems(platform::engine::Vector3 point) { PlayEffect(listParEatItems, point, false); }
}  // namespace runner
