#include "tests/platform/testing/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> armed{0};
std::atomic<int> allocations{0};
std::atomic<std::size_t> largest{0};
}  // namespace

void* operator new(std::size_t size) {
  if (armed.load(std::memory_order_relaxed) > 0) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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

