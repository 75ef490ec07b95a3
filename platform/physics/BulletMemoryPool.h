#pragma once
// The memory Bullet allocates through its own hook (btAlignedAlloc): blocks are kept on free lists by
// size once Bullet gives them back, and handed out again for the next request of that size. Bullet
// frees and allocates the same few sizes over and over while a game runs (broadphase proxies, tree
// nodes, a query's stack, pair algorithms, manifolds), so once the largest number of each has been
// in use at once, a step, a ray or an overlap takes nothing more from the C allocator.
//
// Installed once for the process, before the first Bullet object is built (PhysicsWorld does it);
// blocks are never returned to the C allocator, which bounds the memory by the peak in use.
// A build without BULLET_MEMORY_POOL (the sanitizer builds turn the pool option off) leaves Bullet on
// its own allocator, so AddressSanitizer sees each of Bullet's blocks freed and can report a use after free.

#include <cstddef>
#include <cstdint>

namespace platform::physics {

class BulletMemoryPool {
 public:
  static void Install();  // does nothing in a build without the pool
  // Whether Bullet's allocations go through the pool in this build.
  static bool ServesBullet();
  // Requests Bullet has made since the process started.
  static std::uint64_t Requests();
  // Blocks taken from the C allocator for those requests (a request the free lists could not serve).
  static std::uint64_t HeapAllocations();

  static void* Allocate(std::size_t size, int alignment);
  static void Free(void* memory);
};

}  // namespace platform::physics
