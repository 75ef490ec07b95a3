#pragma once
// Added to a coin while a magnet pulls it: the coin leaves its segment, flies to the magnet and
// counts as one coin when it arrives. A magnet that goes away, or the end of the run, drops the coin
// uncounted. Either way the coin goes back to its segment hidden and the component removes itself.

#include "platform/engine/Behaviour.h"

#include <cstddef>

namespace runner {
class MoveToMagnet : public platform::engine::Behaviour<MoveToMagnet> {
 public:
  static constexpr const char* kClassName = "MoveToMagnet";
  static void Register(platform::engine::ClassBuilder<MoveToMagnet>& b);

  void Start() override;
  void FixedUpdate() override;

  // Pulls come and go all run long: their memory is kept for the next pull instead of going back to
  // the heap (room for kKeptPulls at once; more than that from the heap as usual).
  static constexpr std::size_t kKeptPulls = 256;
  static void* operator new(std::size_t size);
  static void operator delete(void* memory);

  void SetMagnet(platform::engine::Object* magnet);  // the object to fly to (remembered by id: it may go first)
  void DestroyMe();                        // back to the segment, hidden, the component removed

  platform::engine::Object* myMagnet = nullptr;   // the object the coin flies to
  float speedMove = 0.1f;               // units per physics step
  float radiusEnd = 0.1f;               // arrival distance
  platform::engine::Object* oldParent = nullptr;  // the coin's parent before the pull

 private:
  platform::engine::Object* Magnet() const;  // myMagnet while it still exists

  int magnetId = 0;
  int oldParentId = 0;
  bool finished = false;
};
}  // namespace runner
