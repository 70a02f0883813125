// A configured graph runs its cycles without allocating: every global
// allocation of this test program is counted.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/messages/engine_message_pool.h"
#include "tests/engine/streams/stream_test_nodes.h"
#include "bench/counts_allocations.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

#if TARVIK_COUNTS_ALLOCATIONS
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

TEST(CycleAllocation, ConfiguredGraphPostsDrainsRampsAndMixesWithoutAllocating) {
  if (!TARVIK_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under ThreadSanitizer";
  // Sources outlive the nodes that pull from them: a consumer's destructor
  // lets go of its sources' use counts.
  CountingSource source(kLayoutMono);
  StreamBuffer delayed(kFloat32, kLayoutMono);
  StreamBuffer master(kFloat32, kLayoutStereo);
  EngineMessagePool pool;
  ASSERT_TRUE(master.Configure(BlockSettings(64)));
  StreamBufferSettings metered = BlockSettings(64, 100);
  metered.hasMeter = true;
  ASSERT_TRUE(delayed.Configure(metered));
  ASSERT_TRUE(master.Connect(&delayed, 0, kLayoutStereo, 0, kLayoutMono));
  ASSERT_TRUE(delayed.Connect(&source, 0, kLayoutMono, 0, kLayoutMono));
  delayed.EnsureMessageQueue();
  FloatBlock out(2, 64);
  source.values.reserve(64);
  for (int i = 0; i < 3 * EngineMessagePool::kChunkRecords; ++i) pool.Allocate();  // warm the pool

  int owner = 0;
  const long before = gAllocations.load();
  for (std::uint32_t cycle = 1; cycle <= 50; ++cycle) {
    EngineMessage* m = pool.Allocate();
    m->kind = kMessageGain;
    m->sampleTime = std::int64_t(cycle) * 64 + 10;
    m->payload.value = 0.5 + 0.01 * cycle;
    m->ramp = cycle % 2;
    m->increment = 0.001;
    delayed.Post(m, &owner);
    out.block.position = std::int64_t(cycle) * 64;
    out.block.silent = 1;
    master.BeginCycle(CycleStart{cycle, 0, kLayoutStereo});
    ASSERT_TRUE(master.Process(PullRequest{nullptr, nullptr, 0, kLayoutStereo, 0, kLayoutStereo, &out.block}));
  }
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_NE(out.At(0, 63), 0.0f);
}

}  // namespace
