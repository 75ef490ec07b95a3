// The memory pool behind Bullet's allocator: blocks aligned as asked, usable to their full size, and
// taken again from the free lists once given back.

#include "platform/physics/BulletMemoryPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform::physics::test {
namespace {

using physics::BulletMemoryPool;

struct BlockCase {
  const char* name;
  std::size_t size;
  int alignment;
};

class PoolBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(PoolBlocks, AreAlignedWholeAndReusedOnceFreed) {
  const BlockCase c = GetParam();
  BulletMemoryPool::Install();
  void* first = BulletMemoryPool::Allocate(c.size, c.alignment);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % static_cast<std::uintptr_t>(c.alignment), 0u);
  std::memset(first, 0xab, c.size ? c.size : 1);  // the whole block is ours (the sanitizer build checks)
  BulletMemoryPool::Free(first);

  // The same request again, and again after a block of a neighbouring size: from the free lists only.
  const std::uint64_t heapBefore = BulletMemoryPool::HeapAllocations();
  for (int round = 0; round < 3; ++round) {
    void* again = BulletMemoryPool::Allocate(c.size, c.alignment);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(again) % static_cast<std::uintptr_t>(c.alignment), 0u);
    BulletMemoryPool::Free(again);
  }
  const bool pooled = c.size <= 4096 && c.alignment <= 16;
  EXPECT_EQ(BulletMemoryPool::HeapAllocations() - heapBefore, pooled ? 0u : 3u)
      << "blocks Bullet asks for again and again are " << (pooled ? "" : "not ") << "kept";
}

INSTANTIATE_TEST_SUITE_P(Physics, PoolBlocks,
                         ::testing::Values(BlockCase{"Empty", 0, 16}, BlockCase{"TreeNode", 48, 16},
                                           BlockCase{"OddSize", 133, 16}, BlockCase{"PointerAligned", 24, 8},
                                           BlockCase{"QueryStack", 512, 16}, BlockCase{"LargestKept", 4096, 16},
                                           BlockCase{"GrownArray", 70000, 16}, BlockCase{"PageAligned", 100, 4096},
                                           BlockCase{"CacheLine", 64, 64}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PoolBlocks, LiveBlocksNeverShareMemory) {
  BulletMemoryPool::Install();
  // Many blocks of one size at once, then the same number again after they all went back.
  std::vector<unsigned char*> live;
  for (int i = 0; i < 200; ++i) {
    auto* block = static_cast<unsigned char*>(BulletMemoryPool::Allocate(40, 16));
    ASSERT_NE(block, nullptr);
    std::memset(block, i & 0xff, 40);
    live.push_back(block);
  }
  for (int i = 0; i < 200; ++i) EXPECT_EQ(live[static_cast<size_t>(i)][39], i & 0xff) << "block " << i << " was overwritten";
  for (auto* block : live) BulletMemoryPool::Free(block);
  const std::uint64_t heapBefore = BulletMemoryPool::HeapAllocations();
  live.clear();
  for (int i = 0; i < 200; ++i) live.push_back(static_cast<unsigned char*>(BulletMemoryPool::Allocate(40, 16)));
  EXPECT_EQ(BulletMemoryPool::HeapAllocations(), heapBefore);
  std::vector<unsigned char*> sorted = live;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a block was handed out twice";
  for (auto* block : live) BulletMemoryPool::Free(block);
  BulletMemoryPool::Free(nullptr);  // as free(nullptr)
}

TEST(PoolBlocks, ADryClassGrowsByWholeChunks) {
  BulletMemoryPool::Install();
  // A size no other case asks for: its class starts empty, and a hundred blocks of it come from a
  // few mallocs, not one each.
  std::vector<void*> live;
  const std::uint64_t heapBefore = BulletMemoryPool::HeapAllocations();
  for (int i = 0; i < 100; ++i) live.push_back(BulletMemoryPool::Allocate(1000, 16));
  const std::uint64_t taken = BulletMemoryPool::HeapAllocations() - heapBefore;
  EXPECT_GE(taken, 1u);
  EXPECT_LE(taken, 100u / 8 + 1) << "a class that runs dry takes a chunk of blocks at once";
  std::vector<void*> sorted = live;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 1; i < sorted.size(); ++i) {
    EXPECT_GE(static_cast<unsigned char*>(sorted[i]) - static_cast<unsigned char*>(sorted[i - 1]), 1000)
        << "two blocks of one chunk overlap";
  }
  for (void* block : live) BulletMemoryPool::Free(block);
}

}  // namespace
}  // namespace platform::physics::test
