/*
 * Prepares a pooled track segment for each new pass over it. GetStart has to run first: it gathers
 * the objects to show and to hide and records their local positions, and both kinds of reset rely
 * on those lists matching index by index. Restart then either does the whole reset at once or only
 * arms startReset, after which Update makes the same changes in small steps, hiding before
 * showing. runReset and typeReset keep the place reached between frames.
 */
#include "track/TerrainInformation.h"

#include "core/Modules.h"
#include "runner/BarrierController.h"
#include "runner/ItemInformation.h"

namespace track {
void TerrainInformation::Register(platform::engine::ClassBuilder<TerrainInformation>& b) {
  b.Field("codeTerrain", &TerrainInformation::codeTerrain);
  b.Field("lengthTerrain", &TerrainInformation::lengthTerrain);
  b.Field("listTerrainRan", &TerrainInformation::listTerrainRan);
  b.Field("percentRan", &TerrainInformation::percentRan);
  b.Field("supportMenu", &TerrainInformation::supportMenu);
  b.Field("handelPerTime", &TerrainInformation::handelPerTime);
  b.Field("runReset", &TerrainInformation::runReset);
  b.Field("typeReset", &TerrainInformation::typeReset);
  b.Field("startReset", &TerrainInformation::startReset);
  b.Ref("objectTwoSide", &TerrainInformation::objectTwoSide);
  b.Ref("containDisplays", &TerrainInformation::containDisplays);
  b.Ref("containInsteads", &TerrainInformation::containInsteads);
  b.Ref("coinDisplays", &TerrainInformation::coinDisplays);
  b.Ref("coinInsteads", &TerrainInformation::coinInsteads);
  b.RefList("listObjectChilds", &TerrainInformation::listObjectChilds);
  b.RefList("listDisplays", &TerrainInformation::listDisplays);
  b.RefList("listInsteads", &TerrainInformation::listInsteads);
}

// Clears its result lists before filling them, so a second scan replaces the first instead of
// doubling it. The positions are taken as they are at that moment, so it must run before anything
// in the segment has moved.
void TerrainInformation::GetStart() {
  auto children = [](platform::engine::Object* parent, std::vector<platform::engine::Object*>& out) {
    if (!parent) return;
    for (size_t i = 0; i < parent->ChildCount(); ++i) out.push_back(parent->Child(i));
  };
  // Coins sit one level deeper: the direct children of a coin parent are groups, and only what is
  // inside the groups is listed.
  auto grandchildren = [&](platform::engine::Object* parent, std::vector<platform::engine::Object*>& out) {
    if (!parent) return;
    for (size_t i = 0; i < parent->ChildCount(); ++i) children(parent->Child(i), out);
  };
  listDisplays.clear();
  listInsteads.clear();
  children(containDisplays, listDisplays);
  children(containInsteads, listInsteads);
  grandchildren(coinDisplays, listDisplays);
  grandchildren(coinInsteads, listInsteads);
  for (platform::engine::Object* entry : listObjectChilds) {
    if (!entry) continue;
    // A barrier or item is listed itself; any other entry counts as a holder and its direct
    // children are listed.
    if (entry->GetComponent<runner::BarrierController>() || entry->GetComponent<runner::ItemInformation>()) {
      listDisplays.push_back(entry);
    } else {
      children(entry, listDisplays);
    }
  }
  listOriginPointDisplays.clear();
  listOriginPointInsteads.clear();
  for (platform::engine::Object* o : listDisplays) listOriginPointDisplays.push_back(o->LocalPosition());
  for (platform::engine::Object* o : listInsteads) listOriginPointInsteads.push_back(o->LocalPosition());
}

void TerrainInformation::ShowDisplay(size_t index) {
  platform::engine::Object* o = listDisplays[index];
  o->SetActive(true);
  // The object is active and back in place before CallStart, so a barrier or item starts from its
  // recorded position.
  o->SetLocalPosition(listOriginPointDisplays[index]);
  if (auto* barrier = o->GetComponent<runner::BarrierController>()) {
    barrier->CallStart();
  } else if (auto* item = o->GetComponent<runner::ItemInformation>()) {
    item->CallStart();
  }
}

void TerrainInformation::Restart(bool handleSafe) {
  if (objectTwoSide) objectTwoSide->SetActive(core::Modules::reducedEffect != 2);
  if (handleSafe) {
    runReset = 0;
    typeReset = 0;
    startReset = true;
    return;
  }
  // An immediate reset cancels a deferred one; otherwise Update would go on and start the same
  // barriers and items again.
  startReset = false;
  runReset = typeReset = 0;
  for (size_t i = 0; i < listInsteads.size(); ++i) {
    listInsteads[i]->SetActive(false);
    listInsteads[i]->SetLocalPosition(listOriginPointInsteads[i]);
  }
  for (size_t i = 0; i < listDisplays.size(); ++i) ShowDisplay(i);
}

bool TerrainInformation::ResetStep() {
  if (typeReset == 0) {
    if (runReset >= static_cast<int>(listInsteads.size())) {
      typeReset = 1;  // the switch uses up one step
      runReset = 0;
      return true;
    }
    listInsteads[runReset]->SetActive(false);
    listInsteads[runReset]->SetLocalPosition(listOriginPointInsteads[runReset]);
    ++runReset;
    return true;
  }
  if (runReset >= static_cast<int>(listDisplays.size())) {
    startReset = false;
    runReset = typeReset = 0;
    return false;
  }
  ShowDisplay(static_cast<size_t>(runReset));
  ++runReset;
  // Finishing on the last display saves a step: 3 insteads and 12 displays take 3 + 1 + 12 = 16
  // steps, two frames at 10 a frame.
  if (runReset >= static_cast<int>(listDisplays.size())) {
    startReset = false;
    runReset = typeReset = 0;
    return false;
  }
  return true;
}

void TerrainInformation::Update() {
  if (!startReset) return;
  for (int i = 0; i < handelPerTime && startReset; ++i) {
    if (!ResetStep()) break;
  }
}
}  // namespace track
