// Device nodes processed by the engine's workers: the hand-off, the single
// ready node on the cycle thread, and output identical to no workers.

#include <gtest/gtest.h>

#include <cstring>

#include "core/platform/processor_affinity.h"
#include "tests/engine/cycle/engine_rig.h"

namespace tarvik_test {
namespace {

constexpr std::int32_t kFrames = 256;

// Offline, `devices` device-like nodes into the master; the master's
// output of every cycle, one after the other.
std::vector<float> RenderWithWorkers(std::int32_t workers, std::int32_t devices, std::int32_t cycles,
                                     std::vector<int>* runs = nullptr) {
  EngineRig rig(48000, kFrames, false);
  rig.engine->StartWorkers(workers);
  std::vector<DeviceLikeNode*> nodes;
  for (std::int32_t i = 0; i < devices; ++i) {
    auto node = std::make_unique<DeviceLikeNode>(i, kFrames);
    nodes.push_back(node.get());
    rig.master.Connect(node.get(), 0, kLayoutStereo, 0, kLayoutStereo);
    rig.sources.push_back(std::move(node));
  }
  std::vector<float> out;
  for (std::int32_t c = 0; c < cycles; ++c) {
    rig.Cycle();
    const std::vector<float> block = rig.MasterOutput();
    out.insert(out.end(), block.begin(), block.end());
  }
  if (runs != nullptr)
    for (DeviceLikeNode* node : nodes) runs->push_back(node->runs.load());
  return out;
}

TEST(EngineWorkers, NoWorkersAndTwiceTheProcessorsGiveBitIdenticalOutput) {
  const std::int32_t processors = AffinityProcessorCount();
  ASSERT_GT(processors, 0);
  std::vector<int> inlineRuns;
  std::vector<int> workerRuns;
  const std::vector<float> alone = RenderWithWorkers(0, 24, 40, &inlineRuns);
  const std::vector<float> shared = RenderWithWorkers(2 * processors, 24, 40, &workerRuns);
  ASSERT_EQ(alone.size(), shared.size());
  EXPECT_EQ(std::memcmp(alone.data(), shared.data(), alone.size() * sizeof(float)), 0);
  EXPECT_NE(alone[100], 0.0f);
  // Without workers the nodes process during the pull and nothing is handed
  // off; with them every node is handed off once per cycle.
  for (const int runs : inlineRuns) EXPECT_EQ(runs, 0);
  for (const int runs : workerRuns) EXPECT_EQ(runs, 40);
}

TEST(EngineWorkers, OpeningWithMultiprocessingStartsTwiceTheProcessors) {
  AudioEngine engine;
  ASSERT_TRUE(engine.OpenOffline(48000, kFrames, true));
  const std::int32_t processors = AffinityProcessorCount();
  EXPECT_EQ(engine.WorkerCount(), processors > 1 ? 2 * processors : 0);
}

// More ready nodes than one hand-off holds go out in several batches.
TEST(EngineWorkers, MoreReadyNodesThanTheQueueHoldsAreHandedOffInBatches) {
  std::vector<int> runs;
  const std::int32_t devices = WorkQueue::kCapacity + 7;
  const std::vector<float> shared = RenderWithWorkers(3, devices, 2, &runs);
  const std::vector<float> alone = RenderWithWorkers(0, devices, 2);
  EXPECT_EQ(std::memcmp(alone.data(), shared.data(), alone.size() * sizeof(float)), 0);
  for (const int n : runs) ASSERT_EQ(n, 2);
}

// Records the thread it runs on.
class ThreadNotingNode : public DeviceLikeNode {
 public:
  using DeviceLikeNode::DeviceLikeNode;
  void RunWork() noexcept override {
    ranOn = std::this_thread::get_id();
    DeviceLikeNode::RunWork();
  }
  std::thread::id ranOn;
};

TEST(EngineWorkers, ASingleReadyNodeRunsOnTheCycleThread) {
  EngineRig rig(48000, kFrames, false);
  rig.engine->StartWorkers(4);
  ThreadNotingNode node(3, kFrames);
  ASSERT_TRUE(rig.master.Connect(&node, 0, kLayoutStereo, 0, kLayoutStereo));
  for (int i = 0; i < 5; ++i) rig.Cycle();
  EXPECT_EQ(node.runs.load(), 5);
  EXPECT_EQ(node.ranOn, std::this_thread::get_id());
  rig.master.DisconnectAll(rig.engine.get());
}

}  // namespace
}  // namespace tarvik_test
