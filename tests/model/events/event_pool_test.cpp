#include "model/events/event_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <thread>
#include <vector>

#include "core/memory/address_poisoning.h"

namespace {

struct Record {
  char bytes[40];
};

TEST(EventPoolTest, FullBlocksStayAtTheFront) {
  EventPool pool(sizeof(Record));
  std::vector<void*> records;
  for (int i = 0; i < 33; ++i) records.push_back(pool.Allocate());
  EXPECT_EQ(pool.BlockCount(), 2u);
  EXPECT_EQ(pool.FullCount(), 1u);
  EXPECT_EQ(pool.BlockPositionOf(records[0]), 0u);
  EXPECT_EQ(pool.BlockPositionOf(records[32]), 1u);
  for (int i = 0; i < 31; ++i) records.push_back(pool.Allocate());  // second block full too
  EXPECT_EQ(pool.FullCount(), 2u);

  // Freeing a slot of the first full block moves it behind the other full one.
  pool.Free(records[5]);
  EXPECT_EQ(pool.FullCount(), 1u);
  EXPECT_EQ(pool.BlockPositionOf(records[0]), 1u);
  EXPECT_EQ(pool.BlockPositionOf(records[32]), 0u);
  // The next allocation takes the last block of the table: the freed slot.
  void* again = pool.Allocate();
  EXPECT_EQ(again, records[5]);
  EXPECT_EQ(pool.FullCount(), 2u);
}

// Under AddressSanitizer a freed record is poisoned until it is handed out
// again, so a read of a freed event is reported although its block lives on.
TEST(EventPoolTest, FreedRecordsArePoisonedUnderAddressSanitizer) {
  if (!kAddressPoisoning) GTEST_SKIP() << "not an AddressSanitizer build";
  EventPool pool(sizeof(Record));
  void* kept = pool.Allocate();
  void* freed = pool.Allocate();
  pool.Free(freed);
  EXPECT_TRUE(IsPoisonedMemory(freed));
  EXPECT_TRUE(IsPoisonedMemory(static_cast<char*>(freed) + sizeof(Record) - 1));
  EXPECT_FALSE(IsPoisonedMemory(kept));
  EXPECT_FALSE(IsPoisonedMemory(static_cast<char*>(kept) + sizeof(Record) - 1));
  void* again = pool.Allocate();
  ASSERT_EQ(again, freed);
  EXPECT_FALSE(IsPoisonedMemory(again));
  pool.Free(again);
  pool.Free(kept);
}

TEST(EventPoolTest, RecordsAreAlignedAndDistinct) {
  EventPool pool(13);
  void* a = pool.Allocate();
  void* b = pool.Allocate();
  EXPECT_NE(a, b);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 8, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 8, 0u);
  pool.Free(a);
  pool.Free(b);
}

// Threads allocating and freeing at once (blocks coming and going) never
// get the same record twice: each stamps its records and
// finds its stamps intact before it frees them.
TEST(EventPoolTest, ThreadsSharingAPoolGetDistinctRecords) {
  EventPool pool(sizeof(Record));
  constexpr int kThreads = 4;
  constexpr int kRounds = 40;
  constexpr int kHeld = 300;  // about ten blocks per thread
  std::vector<int> damaged(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&pool, &damaged, t] {
      std::vector<Record*> held;
      for (int round = 0; round < kRounds; ++round) {
        const char stamp = static_cast<char>(t * kRounds + round);
        for (int i = 0; i < kHeld; ++i) {
          auto* r = static_cast<Record*>(pool.Allocate());
          std::fill(std::begin(r->bytes), std::end(r->bytes), stamp);
          held.push_back(r);
        }
        for (Record* r : held) damaged[t] += r->bytes[0] != stamp || r->bytes[39] != stamp;
        for (Record* r : held) pool.Free(r);
        held.clear();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(damaged[t], 0) << "thread " << t;
  EXPECT_EQ(pool.FullCount(), 0u);
}

// Fills `blocks` blocks, then empties all but `keepFull` of them again.
struct FreeRuleCase {
  int blocks;
  int keepFull;
  std::size_t blocksAfter;
};

class EventPoolFreeRule : public ::testing::TestWithParam<FreeRuleCase> {};

TEST_P(EventPoolFreeRule, EmptyBlocksAreFreedOnlyWhenManyAndMostlyNotFull) {
  const FreeRuleCase c = GetParam();
  EventPool pool(sizeof(Record));
  std::vector<std::vector<void*>> byBlock(c.blocks);
  for (int b = 0; b < c.blocks; ++b)
    for (int i = 0; i < EventPool::kSlotsPerBlock; ++i) byBlock[b].push_back(pool.Allocate());
  for (int b = c.keepFull; b < c.blocks; ++b)
    for (void* r : byBlock[b]) pool.Free(r);
  EXPECT_EQ(pool.BlockCount(), c.blocksAfter);
  EXPECT_EQ(pool.FullCount(), static_cast<std::size_t>(c.keepFull));
}

INSTANTIATE_TEST_SUITE_P(Cases, EventPoolFreeRule,
                         ::testing::Values(FreeRuleCase{8, 0, 8},     // 8 or fewer: emptied blocks stay
                                           FreeRuleCase{12, 0, 8},    // freed down to 8 blocks
                                           FreeRuleCase{12, 6, 12},   // half full: none freed
                                           FreeRuleCase{12, 4, 10}));  // freed while full < blocks / 2

}  // namespace
