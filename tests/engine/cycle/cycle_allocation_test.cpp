// After warm-up the cycle allocates nothing: input capture and metering,
// schedules, the graph with device nodes handed to workers, time queries
// and the output. Every global allocation of this program is counted while
// the hook is armed.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/cycle/engine_rig.h"
#include "bench/counts_allocations.h"

namespace {
std::atomic<bool> gArmed{false};
std::atomic<long> gAllocations{0};

// A place to break on when the count is not 0.
[[gnu::noinline]] void NoteArmedAllocation() noexcept { gAllocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

#if TARVIK_COUNTS_ALLOCATIONS
void* operator new(std::size_t size) {
  if (gArmed.load(std::memory_order_relaxed)) NoteArmedAllocation();
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace tarvik_test {
namespace {

// Asks for the time as a plug-in does during its processing.
class TimeAskingNode : public DeviceLikeNode {
 public:
  TimeAskingNode(AudioEngine& engine, std::int32_t seed, std::int32_t frames)
      : DeviceLikeNode(seed, frames), engine_(engine) {}
  void RunWork() noexcept override {
    VstTimeInfo info{};
    engine_.FillTimeInfo(info, 0xA00, 0);
    playing.store((info.flags & kVstTransportPlaying) != 0, std::memory_order_relaxed);
    DeviceLikeNode::RunWork();
  }
  std::atomic<bool> playing{false};

 private:
  AudioEngine& engine_;
};

TEST(CycleAllocation, TheCycleAndItsWorkersAllocateNothingAfterWarmUp) {
  if (!TARVIK_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under ThreadSanitizer";
  EngineRig rig(48000, 128);
  rig.FeedMasterFromRing();
  rig.engine->StartWorkers(4);
  std::vector<TimeAskingNode*> nodes;
  for (int i = 0; i < 6; ++i) {
    auto node = std::make_unique<TimeAskingNode>(*rig.engine, i, 128);
    nodes.push_back(node.get());
    ASSERT_TRUE(rig.master.Connect(node.get(), 0, kLayoutStereo, 0, kLayoutStereo));
    rig.sources.push_back(std::move(node));
  }
  rig.engine->PostTempo(0, 0, 0.0, 1, 120.0);
  rig.engine->PostTimeSignature(0, 0.0, 4, 4);
  rig.engine->PostTempo(128 * 30, 128 * 30, 4.0, 1, 132.0);  // retired while armed
  rig.engine->PostTempo(128 * 10, 128 * 10, 1.0, 1, 128.0);  // out of order: flattened
  rig.engine->SetLoop(true, 0.0, 8.0);
  for (int i = 0; i < 5; ++i) rig.Cycle();  // warm-up

  gAllocations.store(0);
  gArmed.store(true);
  for (int i = 0; i < 200; ++i) rig.Cycle();
  gArmed.store(false);
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_EQ(nodes[0]->runs.load(), 205);
  EXPECT_TRUE(nodes[0]->playing.load());
  EXPECT_EQ(rig.engine->TempoMap().size(), 1u);
  EXPECT_NEAR(rig.device.lastOutput[3], 0.25f, 0.07f) << "the input still reaches the output";
}

}  // namespace
}  // namespace tarvik_test
