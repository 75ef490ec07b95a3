/*
 * Flies one coin to its magnet, adds it to the coin count on arrival and hands it back hidden.
 * Start detaches the coin and switches its collider off, FixedUpdate moves it step by step, and
 * DestroyMe undoes both and ends the pull, counted or not. The magnet and the old parent are
 * looked up by id, because either may be destroyed during the flight. Memory comes from a fixed
 * set of slots shared by all pulls without a lock, so pulls have to be created and deleted on one
 * thread.
 */
#include "runner/MoveToMagnet.h"

#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "runner/HighItemsController.h"
#include "runner/ItemInformation.h"

#include <array>
#include <cstdint>
#include <new>
#include <string>

namespace runner {
namespace {

// Raw bytes with the component's size and alignment, so reserving the slots constructs no
// component.
struct alignas(MoveToMagnet) PullSlot {
  unsigned char bytes[sizeof(MoveToMagnet)];
};

// The kept memory. freeOrder[pullsInUse..] lists the slots free to hand out, next one first; a slot
// given back goes in front of them.
std::array<PullSlot, MoveToMagnet::kKeptPulls> pullSlots;
std::array<std::size_t, MoveToMagnet::kKeptPulls> freeOrder = [] {
  std::array<std::size_t, MoveToMagnet::kKeptPulls> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  return order;
}();
// Both the number of slots taken and the position in freeOrder of the next free one; entries
// before it are stale.
std::size_t pullsInUse = 0;

// Compared as integers, since C++ gives no dependable order between pointers into unrelated
// memory.
bool IsKeptSlot(const void* memory) {
  const auto address = reinterpret_cast<std::uintptr_t>(memory);
  const auto first = reinterpret_cast<std::uintptr_t>(pullSlots.data());
  return address >= first && address < first + sizeof(pullSlots);
}

}  // namespace

void* MoveToMagnet::operator new(std::size_t size) {
  // An object of another size, such as a larger derived class, would not fit a slot and goes to
  // the heap.
  if (size == sizeof(MoveToMagnet) && pullsInUse < kKeptPulls) return pullSlots[freeOrder[pullsInUse++]].bytes;
  return ::operator new(size);
}

void MoveToMagnet::operator delete(void* memory) {
  if (!memory) return;
  if (!IsKeptSlot(memory)) {
    ::operator delete(memory);
    return;
  }
  const auto slot = static_cast<std::size_t>(static_cast<PullSlot*>(memory) - pullSlots.data());
  // If slots 0 and 1 are taken and 0 is given back, pullsInUse drops to 1 and freeOrder[1] becomes
  // 0, so the next pull reuses slot 0.
  freeOrder[--pullsInUse] = slot;
}

void MoveToMagnet::Register(platform::engine::ClassBuilder<MoveToMagnet>& b) {
  b.Method("DestroyMe", &MoveToMagnet::DestroyMe);
  b.Ref("myMagnet", &MoveToMagnet::myMagnet);
  b.Field("speedMove", &MoveToMagnet::speedMove);
  b.Field("radiusEnd", &MoveToMagnet::radiusEnd);
  b.Ref("oldParent", &MoveToMagnet::oldParent);
}

void MoveToMagnet::SetMagnet(platform::engine::Object* magnet) {
  myMagnet = magnet;
  magnetId = magnet ? magnet->InstanceId() : 0;
}

// The stored pointer is not followed, as it may dangle; the id finds the object. A null magnet has
// id 0, which makes FixedUpdate drop the coin.
platform::engine::Object* MoveToMagnet::Magnet() const {
  if (!myMagnet || magnetId == 0) return nullptr;
  platform::engine::Object* alive = GetObject().GetEngine().FindObjectById(magnetId);
  return alive && !alive->IsDestroyed() ? alive : nullptr;
}

void MoveToMagnet::Start() {
  platform::engine::Object& coin = GetObject();
  oldParent = coin.Parent();
  oldParentId = oldParent ? oldParent->InstanceId() : 0;
  coin.SetParent(nullptr, true);  // the track moves on without it
  if (auto* collider = coin.GetComponent<platform::physics::Collider>()) collider->SetEnabled(false);
}

void MoveToMagnet::FixedUpdate() {
  if (finished) return;
  platform::engine::Object* magnet = Magnet();
  // Tested before arrival, so a coin that reaches the magnet after the run has ended is not
  // counted.
  if (!magnet || core::Modules::statusGame == core::StatusGame::over) {
    DestroyMe();
    return;
  }
  platform::engine::Object& coin = GetObject();
  const platform::engine::Vector3 target = magnet->Position();
  if (platform::engine::Vector3::Distance(coin.Position(), target) > radiusEnd) {
    // The aim is renewed at every step because the magnet may move.
    coin.LookAt(target);
    coin.Translate(coin.Forward() * speedMove);
    return;
  }
  if (core::Modules::poolOthers) {
    if (auto* effects = core::Modules::poolOthers->GetComponent<HighItemsController>()) effects->PlayEffectEatCoins(coin.Position());
  }
  core::Modules::coinPlayer += 1;
  if (core::Modules::textCoinPlay) core::Modules::textCoinPlay->SetText(std::to_string(core::Modules::coinPlayer));
  DestroyMe();
}

void MoveToMagnet::DestroyMe() {
  if (finished) return;
  // Set first, so a second call or a further physics step does nothing, even if the component
  // outlives Destroy for a while.
  finished = true;
  platform::engine::Object& coin = GetObject();
  platform::engine::Engine& e = coin.GetEngine();
  // The segment is pooled for the whole game; should it have gone anyway the coin stays a root.
  platform::engine::Object* parent = oldParentId ? e.FindObjectById(oldParentId) : nullptr;
  if (parent && parent->IsDestroyed()) parent = nullptr;
  coin.SetParent(parent, true);
  // From here on only the local coin is used, not this component's members.
  e.Destroy(this);
  if (auto* collider = coin.GetComponent<platform::physics::Collider>()) collider->SetEnabled(true);
  if (auto* item = coin.GetComponent<ItemInformation>()) item->ResetItem();
  coin.SetActive(false);
}
}  // namespace runner
