#include "platform/physics/BulletMemoryPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>

#ifndef BULLET_MEMORY_POOL
#define BULLET_MEMORY_POOL 0
#endif

namespace platform::physics {
namespace {

// Every block starts with a header of one alignment unit; the memory handed to Bullet follows it.
constexpr std::size_t kUnit = 16;
constexpr std::size_t kLargestPooled = 4096;               // bigger blocks (grown arrays) go straight to malloc
constexpr std::size_t kClasses = kLargestPooled / kUnit;   // class c holds blocks of (c + 1) * kUnit bytes
constexpr std::uint32_t kLarge = 0xffffffffu;
// A class that runs dry takes this much at once (at least kChunkMinimum blocks), so the pool grows in
// a few steps while the scene is built and the first runs go, not one block at a time in play.
constexpr std::size_t kChunkBytes = 16384;
constexpr std::size_t kChunkMinimum = 8;

struct Header {
  std::uint32_t sizeClass;  // kLarge: the block came from malloc alone and goes back to free
  std::uint32_t padding;    // bytes between the malloc'ed start and this header
  void* next;               // the next free block of the class while this one is free
};
static_assert(sizeof(Header) <= kUnit);

std::mutex lock;
std::array<Header*, kClasses> freeLists{};
std::atomic<std::uint64_t> requests{0};
std::atomic<std::uint64_t> heapAllocations{0};

Header* HeaderOf(void* memory) { return reinterpret_cast<Header*>(static_cast<unsigned char*>(memory) - kUnit); }
void* MemoryOf(Header* header) { return reinterpret_cast<unsigned char*>(header) + kUnit; }

// A block aligned to `alignment` (a power of two, at least kUnit) after a header, from malloc.
Header* TakeFromHeap(std::size_t bytes, std::size_t alignment, std::uint32_t sizeClass) {
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t extra = alignment > kUnit ? alignment : 0;
  auto* raw = static_cast<unsigned char*>(std::malloc(kUnit + bytes + extra));
  if (!raw) return nullptr;
  std::size_t padding = 0;
  if (extra) {
    const auto address = reinterpret_cast<std::uintptr_t>(raw) + kUnit;
    padding = (alignment - address % alignment) % alignment;
  }
  auto* header = reinterpret_cast<Header*>(raw + padding);
  header->sizeClass = sizeClass;
  header->padding = static_cast<std::uint32_t>(padding);
  header->next = nullptr;
  return header;
}

#if BULLET_MEMORY_POOL
// Bullet's allocation hooks; a build without the pool (the sanitizer and fuzz builds) leaves Bullet's own.
void* AllocateAligned(size_t size, int alignment) { return BulletMemoryPool::Allocate(size, alignment); }
void FreeAligned(void* memory) { BulletMemoryPool::Free(memory); }
#endif

}  // namespace

void BulletMemoryPool::Install() {
#if BULLET_MEMORY_POOL
  static const bool installed = [] {
    btAlignedAllocSetCustomAligned(AllocateAligned, FreeAligned);
    return true;
  }();
  (void)installed;
#endif
}

bool BulletMemoryPool::ServesBullet() { return BULLET_MEMORY_POOL != 0; }

std::uint64_t BulletMemoryPool::Requests() { return requests.load(std::memory_order_relaxed); }
std::uint64_t BulletMemoryPool::HeapAllocations() { return heapAllocations.load(std::memory_order_relaxed); }

void* BulletMemoryPool::Allocate(std::size_t size, int alignment) {
  requests.fetch_add(1, std::memory_order_relaxed);
  std::size_t align = alignment > 0 ? static_cast<std::size_t>(alignment) : kUnit;
  if ((align & (align - 1)) != 0) return nullptr;  // Bullet asks for powers of two only
  if (size == 0) size = 1;
  if (align > kUnit || size > kLargestPooled) {
    Header* header = TakeFromHeap(size, align < kUnit ? kUnit : align, kLarge);
    return header ? MemoryOf(header) : nullptr;
  }
  const std::size_t sizeClass = (size - 1) / kUnit;
  {
    std::lock_guard<std::mutex> guard(lock);
    if (Header* header = freeLists[sizeClass]) {
      freeLists[sizeClass] = static_cast<Header*>(header->next);
      header->next = nullptr;
      return MemoryOf(header);
    }
  }
  // One malloc for a chunk of blocks of the class: the first is handed out, the others wait on its list.
  const std::size_t block = kUnit + (sizeClass + 1) * kUnit;
  const std::size_t count = std::max(kChunkMinimum, kChunkBytes / block);
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  auto* chunk = static_cast<unsigned char*>(std::malloc(block * count));
  if (!chunk) return nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    auto* header = reinterpret_cast<Header*>(chunk + i * block);
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
    header->padding = 0;
    header->next = nullptr;
  }
  {
    std::lock_guard<std::mutex> guard(lock);
    for (std::size_t i = count; i-- > 1;) {
      auto* header = reinterpret_cast<Header*>(chunk + i * block);
      header->next = freeLists[sizeClass];
      freeLists[sizeClass] = header;
    }
  }
  return MemoryOf(reinterpret_cast<Header*>(chunk));
}

void BulletMemoryPool::Free(void* memory) {
  if (!memory) return;
  Header* header = HeaderOf(memory);
  if (header->sizeClass == kLarge) {
    std::free(reinterpret_cast<unsigned char*>(header) - header->padding);
    return;
  }
  std::lock_guard<std::mutex> guard(lock);
  header->next = freeLists[header->sizeClass];
  freeLists[header->sizeClass] = header;
}

}  // namespace platform::physics
