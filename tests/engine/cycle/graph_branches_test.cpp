// The graph's independent branches, which offline cycles render on the
// workers while the pull mixes them: which nodes are chosen, and output
// identical to a render on the cycle thread alone.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "core/platform/processor_affinity.h"
#include "engine/cycle/graph_branches.h"
#include "tests/engine/cycle/engine_rig.h"

namespace tarvik_test {
namespace {

constexpr std::int32_t kBranchFrames = 64;

// A constant source that counts as a device node (a hosted plug-in).
class DeviceLeaf : public ConstantSource {
 public:
  using ConstantSource::ConstantSource;
  bool IsActive() const noexcept override { return true; }
};

// A device-like source that is a device node; one that may not begin its
// cycle on any thread counts the starts made off the thread that created it
// (the cycle thread of an offline rig). A slow one takes a while over each
// pull, so that the cycle reaches its branch while a worker renders it.
class ActiveDeviceNode : public DeviceLikeNode {
 public:
  ActiveDeviceNode(std::int32_t seed, std::int32_t frames, bool anyThread, std::chrono::microseconds delay)
      : DeviceLikeNode(seed, frames), anyThread_(anyThread), delay_(delay) {}
  bool IsActive() const noexcept override { return true; }
  bool BeginsCycleOnAnyThread() const noexcept override { return anyThread_; }
  void BeginCycle(const CycleStart& cycle) noexcept override {
    if (std::this_thread::get_id() != cycleThread_) startsElsewhere.fetch_add(1, std::memory_order_relaxed);
    DeviceLikeNode::BeginCycle(cycle);
  }
  bool Process(const PullRequest& request) noexcept override {
    if (std::this_thread::get_id() == cycleThread_) pullsHere.fetch_add(1, std::memory_order_relaxed);
    const auto until = std::chrono::steady_clock::now() + delay_;
    while (std::chrono::steady_clock::now() < until) {
    }
    return DeviceLikeNode::Process(request);
  }

  std::atomic<int> startsElsewhere{0};
  std::atomic<int> pullsHere{0};

 private:
  const bool anyThread_;
  const std::chrono::microseconds delay_;
  const std::thread::id cycleThread_ = std::this_thread::get_id();
};

// Named nodes: with a block of their own, pass-through, or leaves (device
// nodes, or plain ones).
struct BranchGraph {
  BranchGraph() {
    master.Configure(BlockSettings(kBranchFrames));
    branches.Reserve(16);
  }
  ~BranchGraph() {
    master.DisconnectAll(nullptr);
    for (auto& node : nodes) node->DisconnectAll(nullptr);
  }
  StreamBuffer& Own(const std::string& name) {
    auto node = std::make_unique<StreamBuffer>(kFloat32, kLayoutMono);
    node->Configure(BlockSettings(kBranchFrames));
    return Keep(name, std::move(node));
  }
  StreamBuffer& PassThrough(const std::string& name) {
    return Keep(name, std::make_unique<StreamBuffer>(kFloat32, kLayoutMono));
  }
  StreamBuffer& Leaf() { return Keep("leaf", std::make_unique<DeviceLeaf>(0.25f, kBranchFrames)); }
  StreamBuffer& PlainLeaf() { return Keep("plain", std::make_unique<ConstantSource>(0.25f, kBranchFrames)); }
  // `to` pulls `from`; returns `to`.
  static StreamBuffer& Link(StreamBuffer& to, StreamBuffer& from) {
    EXPECT_TRUE(to.Connect(&from, 0, kLayoutMono, 0, kLayoutMono));
    return to;
  }
  StreamBuffer& Track(const std::string& name) { return Link(Own(name), Leaf()); }
  StreamBuffer& Keep(const std::string& name, std::unique_ptr<StreamBuffer> node) {
    names[node.get()] = name;
    nodes.push_back(std::move(node));
    return *nodes.back();
  }

  // The names of the branch nodes the plan of cycle `cycle` lists.
  std::set<std::string> Branches(std::uint32_t cycle = 1) {
    CycleTransport transport;
    CycleWorkList ready;
    const CycleStart start{cycle, 0, kLayoutMono, 64 * std::int64_t(cycle), kBranchFrames, &transport, nullptr};
    const std::int32_t listed = branches.Plan(master, start, &transport, ready);
    EXPECT_EQ(listed, ready.Count());
    ready.Clear();
    std::set<std::string> found;
    for (std::int32_t i = 0; i < listed; ++i) found.insert(names[branches.Node(i)]);
    return found;
  }

  GraphBranches branches;
  StreamBuffer master{kFloat32, kLayoutMono};
  std::vector<std::unique_ptr<StreamBuffer>> nodes;
  std::map<const StreamBuffer*, std::string> names;
};

TEST(GraphBranches, TheDeepestNodesThatStandAloneTwoOrMoreToADestinationAreChosen) {
  using G = BranchGraph;
  struct Case {
    const char* shape;
    std::function<void(G&)> build;
    std::set<std::string> branches;
  };
  const Case cases[] = {
      {"tracks under the master", [](G& g) { for (const char* t : {"a", "b", "c"}) G::Link(g.master, g.Track(t)); },
       {"a", "b", "c"}},
      {"tracks under a group: the group holds more than one",
       [](G& g) { G::Link(g.master, G::Link(G::Link(g.Own("group"), g.Track("a")), g.Track("b"))); }, {"a", "b"}},
      {"a chain of nodes with one track at its end is one branch, the chain's top",
       [](G& g) {
         G::Link(g.master, G::Link(g.Own("fader"), G::Link(g.Own("device"), g.Track("mix"))));
         G::Link(g.master, g.Track("b"));
       },
       {"fader", "b"}},
      {"a lone branch is left to the pull", [](G& g) { G::Link(g.master, G::Link(g.Own("group"), g.Track("a"))); },
       {}},
      {"a source two nodes pull keeps both out",
       [](G& g) {
         StreamBuffer& shared = g.Own("shared");
         G::Link(shared, g.Leaf());
         G::Link(g.master, G::Link(g.Own("a"), shared));
         G::Link(g.master, G::Link(g.Own("b"), shared));
         G::Link(g.master, g.Track("c"));
         G::Link(g.master, g.Track("d"));
       },
       {"c", "d"}},
      {"a track without a device node is left to the pull",
       [](G& g) {
         G::Link(g.master, g.Track("a"));
         G::Link(g.master, g.Track("b"));
         G::Link(g.master, G::Link(g.Own("c"), g.PlainLeaf()));
       },
       {"a", "b"}},
      {"pass-through nodes are looked through",
       [](G& g) { G::Link(g.master, G::Link(G::Link(g.PassThrough("send"), g.Track("a")), g.Track("b"))); },
       {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    BranchGraph graph;
    c.build(graph);
    EXPECT_EQ(graph.Branches(), c.branches);
  }
}

TEST(GraphBranches, TheBranchesFoundAreKeptUntilTheGraphChanges) {
  BranchGraph g;
  StreamBuffer& a = g.Track("a");
  BranchGraph::Link(g.master, a);
  BranchGraph::Link(g.master, g.Track("b"));
  EXPECT_EQ(g.Branches(1), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(g.Branches(2), (std::set<std::string>{"a", "b"}));
  // A third track, then a second destination for the first.
  BranchGraph::Link(g.master, g.Track("c"));
  EXPECT_EQ(g.Branches(3), (std::set<std::string>{"a", "b", "c"}));
  StreamBuffer& send = g.Own("send");
  BranchGraph::Link(g.master, BranchGraph::Link(send, a));
  EXPECT_EQ(g.Branches(4), (std::set<std::string>{"b", "c"}));
  send.Disconnect(&a, nullptr);
  EXPECT_EQ(g.Branches(5), (std::set<std::string>{"a", "b", "c"}));
}

// Track nodes over device nodes, under a group with a track of its
// own; the master's output of every cycle.
struct TrackRender {
  std::vector<float> output;
  std::vector<int> runs, computes, startsElsewhere, pullsHere;
};

TrackRender RenderTracks(bool offline, std::int32_t workers, std::int32_t cycles,
                         std::chrono::microseconds delay = std::chrono::microseconds(0)) {
  EngineRig rig(48000, kBranchFrames, !offline);
  rig.engine->StartWorkers(workers);
  auto own = [&]() -> StreamBuffer& {
    rig.sources.push_back(std::make_unique<StreamBuffer>(kFloat32, kLayoutStereo));
    rig.sources.back()->Configure(BlockSettings(kBranchFrames));
    return *rig.sources.back();
  };
  StreamBuffer& group = own();
  std::vector<ActiveDeviceNode*> devices;
  for (std::int32_t t = 0; t < 9; ++t) {
    // The first track's device begins its cycles on the cycle thread only.
    auto device = std::make_unique<ActiveDeviceNode>(t, kBranchFrames, t != 0, delay);
    StreamBuffer& track = own();
    track.Connect(device.get(), 0, kLayoutStereo, 0, kLayoutStereo);
    (t == 8 ? rig.master : group).Connect(&track, 0, kLayoutStereo, 0, kLayoutStereo);
    devices.push_back(device.get());
    rig.sources.insert(rig.sources.begin(), std::move(device));
  }
  rig.master.Connect(&group, 0, kLayoutStereo, 0, kLayoutStereo);
  TrackRender render;
  for (std::int32_t c = 0; c < cycles; ++c) {
    rig.Cycle();
    const std::vector<float> block = rig.MasterOutput();
    render.output.insert(render.output.end(), block.begin(), block.end());
  }
  for (ActiveDeviceNode* device : devices) {
    render.runs.push_back(device->runs.load());
    render.computes.push_back(device->computes.load());
    render.startsElsewhere.push_back(device->startsElsewhere.load());
    render.pullsHere.push_back(device->pullsHere.load());
  }
  rig.master.DisconnectAll(rig.engine.get());
  for (auto& node : rig.sources) node->DisconnectAll(rig.engine.get());
  return render;
}

TEST(GraphBranches, OfflineTheWorkersRenderTheBranchesToTheBytesOfTheCycleThreadAlone) {
  const std::int32_t workers = 2 * std::max(AffinityProcessorCount(), 2);
  const TrackRender alone = RenderTracks(true, 0, 30);
  const TrackRender shared = RenderTracks(true, workers, 30);
  ASSERT_EQ(alone.output.size(), shared.output.size());
  EXPECT_EQ(std::memcmp(alone.output.data(), shared.output.data(), alone.output.size() * sizeof(float)), 0);
  EXPECT_NE(alone.output[70], 0.0f);
  // Each device is computed once a cycle, inside its branch: none is handed
  // to the workers on its own.
  EXPECT_EQ(shared.computes, std::vector<int>(9, 30));
  EXPECT_EQ(shared.runs, std::vector<int>(9, 0));
  // The branches begin their cycles where they render, except the one whose
  // device may begin only on the cycle thread.
  EXPECT_EQ(shared.startsElsewhere[0], 0);
}

TEST(GraphBranches, ThePullMixesEachBranchOnceItIsRenderedAndTakesBranchesItselfMeanwhile) {
  // One worker and slow devices: the pull reaches branches the worker is
  // still rendering, and renders those nobody has taken yet itself.
  const auto slow = std::chrono::milliseconds(2);
  const TrackRender alone = RenderTracks(true, 0, 4);
  const TrackRender shared = RenderTracks(true, 1, 4, slow);
  ASSERT_EQ(alone.output.size(), shared.output.size());
  EXPECT_EQ(std::memcmp(alone.output.data(), shared.output.data(), alone.output.size() * sizeof(float)), 0);
  EXPECT_EQ(shared.computes, std::vector<int>(9, 4));
  int onCycleThread = 0;
  for (int pulls : shared.pullsHere) onCycleThread += pulls;
  EXPECT_GT(onCycleThread, 0);
}

TEST(GraphBranches, OnADevicePairTheWorkersStillTakeOnlyDeviceNodes) {
  const TrackRender render = RenderTracks(false, 4, 10);
  EXPECT_EQ(render.runs, std::vector<int>(9, 10));
}

}  // namespace
}  // namespace tarvik_test
