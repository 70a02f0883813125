/*
 * Checks an allocator that carves blocks of one size out of larger slabs. Take is told how many
 * blocks the caller has in use, which governs how large a new slab becomes, and Give returns a
 * block. A slab is freed with its last block, which the tests follow through SlabCount.
 */
#include "model/events/event_block_slabs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

constexpr std::size_t kBlockSize = 100;  // not a multiple of 8 on purpose

TEST(EventBlockSlabsTest, SlabsGrowWithThePoolAndBlocksDoNotOverlap) {
  EventBlockSlabs slabs(kBlockSize);
  std::vector<char*> blocks;
  // A pool asking with its own block count: slabs of 1, 1, 2, 4, ... blocks.
  const std::vector<std::size_t> slabsAfter = {1, 2, 3, 3, 4, 4, 4, 4, 5};
  for (std::size_t i = 0; i < slabsAfter.size(); ++i) {
    // Blocks 0 and 1 get a slab each, 2 and 3 share the third, 4 to 7 the fourth, and block 8
    // opens the fifth.
    blocks.push_back(static_cast<char*>(slabs.Take(blocks.size())));
    EXPECT_EQ(slabs.SlabCount(), slabsAfter[i]) << "block " << i;
  }
  std::set<char*> seen;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // Blocks start on 8-byte boundaries although their size is 100.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % 8, 0u);
    std::memset(blocks[i], int(i), kBlockSize);  // the sanitizers see any overlap or overrun
    EXPECT_TRUE(seen.insert(blocks[i]).second);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i)
    EXPECT_EQ(blocks[i][kBlockSize - 1], char(i)) << "block " << i;
  for (char* b : blocks) slabs.Give(b);
  EXPECT_EQ(slabs.SlabCount(), 0u);
}

TEST(EventBlockSlabsTest, ReturnedBlockIsReusedAndSlabFreedWithItsLastBlock) {
  EventBlockSlabs slabs(kBlockSize);
  std::vector<void*> blocks;
  for (int i = 0; i < 64; ++i) blocks.push_back(slabs.Take(64));
  EXPECT_EQ(slabs.SlabCount(), 1u);
  slabs.Give(blocks[10]);
  EXPECT_EQ(slabs.Take(64), blocks[10]);
  EXPECT_EQ(slabs.SlabCount(), 1u);
  // A slab stays while one of its blocks is handed out.
  for (int i = 0; i < 63; ++i) slabs.Give(blocks[i]);
  EXPECT_EQ(slabs.SlabCount(), 1u);
  slabs.Give(blocks[63]);
  EXPECT_EQ(slabs.SlabCount(), 0u);
}

TEST(EventBlockSlabsTest, SlabSizeIsCapped) {
  struct Case {
    std::size_t blockSize;
    std::size_t blocksInUse;
    std::size_t slabsForTwoThousandBlocks;
  };
  // A count of 5000 would put all 2000 blocks in one slab without a cap. Instead 3000-byte blocks
  // come 21 to a slab, about 63000 bytes, and a 70000-byte block gets a slab of its own.
  for (const Case c : {Case{100, 5000, 4}, Case{3000, 5000, 96}, Case{70000, 5000, 2000}}) {
    EventBlockSlabs slabs(c.blockSize);
    std::vector<void*> blocks;
    for (int i = 0; i < 2000; ++i) blocks.push_back(slabs.Take(c.blocksInUse));
    EXPECT_EQ(slabs.SlabCount(), c.slabsForTwoThousandBlocks) << c.blockSize;
    for (void* b : blocks) slabs.Give(b);
  }
}

TEST(EventBlockSlabsTest, DestructionFreesBlocksStillHandedOut) {
  EventBlockSlabs slabs(kBlockSize);
  for (int i = 0; i < 200; ++i) slabs.Take(std::size_t(i));  // the leak checker sees the rest
  EXPECT_GT(slabs.SlabCount(), 3u);
}

}  // namespace
