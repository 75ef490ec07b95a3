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

namespace {

int Round(float v) { return static_cast<int>(engine::RoundHalfEven(v)); }

engine::ParticleSystem* ParticlesOf(const engine::Object* o) {
  if (!o) return nullptr;
  if (auto* own = o->GetComponent<engine::ParticleSystem>()) return own;
  return o->GetComponentInChildren<engine::ParticleSystem>(true);
}

}  // namespace

void HighItemsController::Register(engine::ClassBuilder<HighItemsController>& b) {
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

void HighItemsController::Start() {
  glintIds.clear();
  for (const engine::Object* o : listParCoins) glintIds.push_back(o ? o->InstanceId() : 0);
  glintOwners.assign(glintIds.size(), 0);
  candidates.reserve(listItems.size());
  engine::StateReport::SetSection("items", [this] { return ItemsReport(GetObject().GetEngine()); });
}

void HighItemsController::OnDestroy() {
  if (Modules::poolOthers == &GetObject()) Modules::poolOthers = nullptr;
  engine::StateReport::RemoveSection("items");
}

platform::Json HighItemsController::ItemsReport(const engine::Engine& engine) {
  int coins = 0, items = 0, pulled = 0, missionItems = 0;
  platform::Json letters = platform::Json::array();  // the challenge letters on the road, by their letter
  platform::Json magnets = platform::Json::array();
  platform::Json panels = platform::Json::array();
  engine.ForEachObject([&](engine::Object& o) {
    if (!o.ActiveInHierarchy()) return;
    if (o.GetComponent<MoveToMagnet>()) ++pulled;
    if (const auto* item = o.GetComponent<ItemInformation>(); item && item->startNow) {
      const TypeItems kind = item->typeItem;
      const bool marker = kind == TypeItems::nextGate || kind == TypeItems::startTunner || kind == TypeItems::endTunner;
      // A coin still waiting for its reveal counts as live: it is on the road, only not shown yet.
      if (kind == TypeItems::coin) ++coins;
      else if (!marker) ++items;
      const bool modelShown = item->meshShow && item->meshShow->ActiveInHierarchy();
      if (kind == TypeItems::missions && modelShown) ++missionItems;
      if (kind == TypeItems::challenge && modelShown) letters.push_back(item->valueText);
    }
    for (size_t i = 0; i < o.ComponentCount(); ++i) {  // an object may carry more than one pull
      const auto* magnet = dynamic_cast<const MagnetController*>(o.ComponentAt(i));
      if (!magnet || !magnet->IsActiveAndEnabled()) continue;
      magnets.push_back({{"on", o.Name()}, {"typeMagnet", static_cast<int>(magnet->typeMagnet)}, {"scans", magnet->scans}});
    }
    if (const auto* panel = o.GetComponent<PanelShowUseItem>(); panel && o.ActiveSelf()) {
      platform::Json entry{{"kind", static_cast<int>(panel->codeItemNow)}, {"slot", panel->numberSlot},
                           {"totalTime", panel->totalTime}, {"runTimeCool", panel->runTimeCool}};
      // Where the panel shows on the screen, in pixels from the bottom-left corner: x, y, width, height.
      if (const auto* rect = o.GetComponent<engine::RectTransform>()) {
        const engine::Rect r = rect->ScreenRect();
        entry["screen"] = {r.x, r.y, r.width, r.height};
      }
      panels.push_back(std::move(entry));
    }
  });
  return platform::Json{{"coins", coins},       {"items", items},
                        {"pulled", pulled},     {"missionItems", missionItems},
                        {"letters", std::move(letters)}, {"magnets", std::move(magnets)},
                        {"panels", std::move(panels)}};
}

void HighItemsController::ResetAllItems() {
  for (const auto* list : {&listCoins, &listItems}) {
    for (engine::Object* item : *list) {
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
  const size_t trail = listCoins.size() + listItems.size();
  if (const auto* pools = Modules::poolTerrains ? Modules::poolTerrains->GetComponent<CreatePoolTerrains>() : nullptr) {
    for (const ListUseTerrain& scene : pools->listUseTerrain) {
      for (TerrainInformation* segment : scene.listTerrain) {
        if (segment) segment->GetObject().ReserveChildren(segment->GetObject().ChildCount() + trail);
      }
    }
  }
  auto& physics = GetObject().GetEngine().GetSystem<engine::PhysicsWorld>();
  std::vector<engine::Collider*> colliders;
  for (const auto* list : {&listCoins, &listItems}) {
    for (engine::Object* item : *list) {
      if (!item) continue;
      colliders.clear();
      item->GetComponentsInChildren<engine::Collider>(colliders, true);
      for (engine::Collider* collider : colliders) physics.PrepareCollider(*collider);
    }
  }
}

// ---- the flight trail ----

void HighItemsController::FixedUpdate() {
  if (Modules::statusGame != StatusGame::play) return;
  if (!Modules::useJumper && !Modules::useRocket && !Modules::useCable) {
    if (!lockAllItem) {
      ResetAllItems();
      lockAllItem = true;
    }
    return;
  }
  lockAllItem = false;
  if (listCoins.empty()) return;
  if (oldIndexCoins < 0 || static_cast<size_t>(oldIndexCoins) >= listCoins.size()) oldIndexCoins = 0;
  engine::Object* last = listCoins[oldIndexCoins];
  if (!last) return;
  if (!last->ActiveSelf()) {
    FollowFlightHeight();
    PlaceTrailObject(last, 5.0f * static_cast<float>(indexLane));
    DrawRunLength();
    return;
  }
  if (last->Position().z > farMaxItems - distance) return;
  size_t free = listCoins.size();
  for (size_t i = 0; i < listCoins.size(); ++i) {
    if (listCoins[i] && !listCoins[i]->ActiveSelf()) {
      free = i;
      break;
    }
  }
  if (free == listCoins.size()) return;
  float x = 5.0f * static_cast<float>(indexLane);
  if (oldLane != indexLane) {
    x = 2.5f * static_cast<float>(indexLane != 0 ? indexLane : oldLane);
    oldLane = indexLane;
  }
  PlaceTrailObject(listCoins[free], x);
  oldIndexCoins = static_cast<int>(free);
  runCoinLane += 1;
  if (runCoinLane == Round(rangeChange.x * 0.5f) &&
      (engine::Random::RangeInt(0, 100) < percentItems || Modules::useJumper)) {
    PlaceItemsBeside();
  }
  if (runCoinLane >= totalCoinLane) {
    oldLane = indexLane;
    indexLane = indexLane != 0 ? 0 : (engine::Random::RangeInt(0, 2) == 0 ? -1 : 1);
    DrawRunLength();
  }
}

// A trail lies where the flight under way holds the runner (the character's jetpack, hoverbike or
// trampoline height), heighOverFlight above its feet, so the runner's body passes through the coins.
void HighItemsController::FollowFlightHeight() {
  const auto* hero = Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
  if (!hero) return;
  const float flight = Modules::useRocket ? hero->jumpRocketHeight
                       : Modules::useCable ? hero->jumpCableHeight
                                           : hero->jumpJumperHeight;
  heighItems = flight + heighOverFlight;
}

void HighItemsController::DrawRunLength() {
  totalCoinLane = engine::Random::RangeInt(Round(rangeChange.x), Round(rangeChange.y));
  runCoinLane = 1;
}

void HighItemsController::PlaceItemsBeside() {
  candidates.clear();
  const bool jump = Modules::useJumper;
  for (size_t i = 0; i < listItems.size(); ++i) {
    engine::Object* o = listItems[i];
    if (!o || o->ActiveSelf()) continue;
    if (!jump) {
      // The flight itself cannot be offered again in flight.
      const auto* info = o->GetComponent<ItemInformation>();
      if (info && (info->typeItem == TypeItems::jetpack || info->typeItem == TypeItems::hoverbike)) continue;
    }
    candidates.push_back(static_cast<int>(i));
  }
  const int mode = jump ? 1 : engine::Random::RangeInt(0, 2);
  int lanes[2] = {0, 0};
  int count = 0;
  if (mode == 0) {
    if (candidates.empty()) return;
    lanes[0] = indexLane != 0 ? 0 : (engine::Random::RangeInt(0, 2) == 0 ? -1 : 1);
    count = 1;
  } else {
    if (candidates.size() < 2) return;
    if (indexLane == -1) lanes[0] = 0, lanes[1] = 1;
    else if (indexLane == 1) lanes[0] = 0, lanes[1] = -1;
    else lanes[0] = -1, lanes[1] = 1;
    count = 2;
  }
  for (int k = 0; k < count; ++k) {
    const int pick = engine::Random::RangeInt(0, static_cast<int>(candidates.size()));
    PlaceTrailObject(listItems[candidates[pick]], 5.0f * static_cast<float>(lanes[k]));
    candidates.erase(candidates.begin() + pick);
  }
}

void HighItemsController::PlaceTrailObject(engine::Object* o, float x) {
  o->SetActive(true);
  o->SetParent(LastSegment(), false);
  o->SetPosition({x, heighItems, farMaxItems});
  if (auto* info = o->GetComponent<ItemInformation>()) info->CallStart();
}

engine::Object* HighItemsController::LastSegment() {
  engine::Engine& e = GetObject().GetEngine();
  engine::Object* trackObject = trackId ? e.FindObjectById(trackId) : nullptr;
  TerrainController* track = trackObject ? trackObject->GetComponent<TerrainController>() : nullptr;
  if (!track) {
    track = e.FindComponentOfType<TerrainController>();
    trackId = track ? track->GetObject().InstanceId() : 0;
  }
  if (!track || track->listShowTerrain.empty() || !track->listShowTerrain.back()) return &GetObject();
  return &track->listShowTerrain.back()->GetObject();
}

// ---- pickup effects ----

engine::Object* HighItemsController::LiveGlint(size_t index) const {
  if (index >= glintIds.size() || glintIds[index] == 0) return nullptr;
  engine::Object* o = GetObject().GetEngine().FindObjectById(glintIds[index]);
  return o && !o->IsDestroyed() ? o : nullptr;
}

engine::Object* HighItemsController::GlintOwner(size_t index) const {
  if (index >= glintOwners.size() || glintOwners[index] == 0) return nullptr;
  engine::Object* coin = GetObject().GetEngine().FindObjectById(glintOwners[index]);
  return coin && !coin->IsDestroyed() && coin->ActiveInHierarchy() ? coin : nullptr;
}

void HighItemsController::PlayEffectCoin(engine::Object* parent) {
  if (!parent) return;
  for (size_t i = 0; i < glintIds.size(); ++i) {
    engine::Object* glint = LiveGlint(i);
    engine::ParticleSystem* particles = ParticlesOf(glint);
    if (!particles || particles->IsPlaying()) continue;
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
    engine::Object* glint = LiveGlint(i);
    engine::Object* coin = GlintOwner(i);
    engine::ParticleSystem* particles = ParticlesOf(glint);
    if (!glint || !coin || !particles) {
      // The coin was picked up, passed or went with its scene: the glint is free again.
      glintOwners[i] = 0;
      if (particles) particles->StopAndClear();
      continue;
    }
    glint->SetPosition(coin->Position());
  }
}

void HighItemsController::PlayEffect(const std::vector<engine::Object*>& pool, engine::Vector3 point, bool isCoins) {
  for (engine::Object* o : pool) {
    auto* effect = o ? o->GetComponent<PlayParticle>() : nullptr;
    if (!effect || effect->IsPlay()) continue;
    o->SetActive(true);
    o->SetPosition(point);
    effect->Play(isCoins);
    return;
  }
}

void HighItemsController::PlayEffectEatCoins(engine::Vector3 point) { PlayEffect(listParEatCoins, point, true); }

void HighItemsController::PlayEffectEatItems(engine::Vector3 point) { PlayEffect(listParEatItems, point, false); }
