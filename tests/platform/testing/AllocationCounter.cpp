/*
 * Replaces the global allocation operators with malloc-backed ones that tally calls and the
 * largest request while an AllocationCounter is alive. The new forms end in Allocate or
 * AllocateAligned, which pass the size to Count before taking memory, and the delete forms go
 * straight to free. Constructing a counter zeroes the shared tallies and then raises armed;
 * destroying it lowers armed. The tallies belong to the process, so a second counter made while
 * the first lives zeroes the first one's figures too.
 */
#include "tests/platform/testing/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <stdlib.h>

namespace platform::test {
namespace {
// A number rather than a flag: with two counters alive, counting goes on until both are gone.
std::atomic<int> armed{0};
std::atomic<int> allocations{0};
std::atomic<std::size_t> largest{0};
}  // namespace

namespace {
// Runs inside operator new, so it touches only atomics; anything here that allocated with new
// would re-enter it. Requests that then fail are tallied as well.
void Count(std::size_t size) {
  if (armed.load(std::memory_order_relaxed) > 0) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t seen = largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen. If 100 and 200 race and 200 lands first, the thread with 100
    // reads 200 and stops.
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
  }
}
void* Allocate(std::size_t size) noexcept {
  Count(size);
  // malloc(0) may return null, which the throwing operator new would take for exhaustion, so zero
  // bytes become one.
  return std::malloc(size ? size : 1);
}
void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  Count(size);
  std::size_t align = static_cast<std::size_t>(alignment);
  // posix_memalign rejects alignments below the size of a pointer; with 8-byte pointers, 4 is
  // raised to 8.
  if (align < sizeof(void*)) align = sizeof(void*);
  void* p = nullptr;
  return ::posix_memalign(&p, align, size ? size : 1) == 0 ? p : nullptr;
}
}  // namespace
}  // namespace platform::test

// Every replaceable form is replaced, so memory taken by one form (the nothrow new of a driver, the
// aligned new of a SIMD type) is always given back by its own delete and counted the same way.
void* operator new(std::size_t size) {
  if (void* p = platform::test::Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return platform::test::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return platform::test::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* p = platform::test::AllocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return platform::test::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return platform::test::AllocateAligned(size, alignment);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace platform::test {

AllocationCounter::AllocationCounter() {
  allocations.store(0);
  largest.store(0);
  armed.fetch_add(1);
}

AllocationCounter::~AllocationCounter() { armed.fetch_sub(1); }

int AllocationCounter::Count() const { return allocations.load(); }

std::size_t AllocationCounter::LargestBytes() const { return largest.load(); }

}  // namespace platform::test

