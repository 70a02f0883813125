#include "engine/cycle/graph_branches.h"

#include <algorithm>

#include "engine/streams/stream_buffer.h"

namespace {

// Deeper graphs are left to the pull from the master.
constexpr std::int32_t kDeepestBranch = 64;

}  // namespace

void GraphBranches::Branch::RunWork() noexcept {
  if (beginsHere) node->BeginCycle(start);
  node->Process(request);
  edge->rendering.store(0, std::memory_order_release);
}

void GraphBranches::Branch::Renew(const CycleStart& cycle, CycleTransport* transport) noexcept {
  target = AudioBlock{};
  target.position = cycle.position;
  target.frames = cycle.frames;
  target.data = nullptr;
  target.silent = 1;
  request = PullRequest{cycle.engine,           destination,           edge->destinationFirstChannel,
                        edge->destinationLayout, edge->sourceFirstChannel, edge->sourceLayout,
                        &target,                transport};
  // The start the node's destination would give it.
  start = cycle;
  start.firstChannel = edge->sourceFirstChannel;
  start.layout = edge->sourceLayout;
  if (beginsHere) edge->deferredCycle = cycle.cycleCounter;
  edge->rendering.store(1, std::memory_order_relaxed);
}

void GraphBranches::Reserve(std::int32_t capacity) {
  branches_ = std::vector<Branch>(std::size_t(std::max(capacity, 0)));
  count_ = listed_ = 0;
  visitedMaster_ = nullptr;
}

std::int32_t GraphBranches::Plan(StreamBuffer& master, const CycleStart& cycle, CycleTransport* transport,
                                 CycleWorkList& ready) noexcept {
  if (branches_.empty()) return 0;
  const std::uint32_t generation = StreamBuffer::GraphGeneration();
  if (&master != visitedMaster_ || generation != visitedGeneration_) {
    count_ = 0;
    VisitInputs(master, &master, 0);
    listed_ = std::min(count_, static_cast<std::int32_t>(branches_.size()));
    if (listed_ < 2) listed_ = 0;
    visitedMaster_ = &master;
    visitedGeneration_ = generation;
  }
  for (std::int32_t i = 0; i < listed_; ++i) {
    Branch& branch = branches_[std::size_t(i)];
    branch.Renew(cycle, transport);
    ready.Append(&branch);
  }
  return listed_;
}

GraphBranches::Subtree GraphBranches::VisitInputs(StreamBuffer& node, StreamBuffer* destination,
                                                  std::int32_t depth) noexcept {
  Subtree tree;
  if (depth >= kDeepestBranch) return Subtree{false, false};
  for (InputEdge* edge = node.FirstInput(); edge != nullptr; edge = edge->next.load(std::memory_order_acquire)) {
    StreamBuffer* source = edge->source.load(std::memory_order_acquire);
    if (source == nullptr) continue;
    const std::int32_t before = count_;
    const bool ownBlock = source->OwnBlock() != nullptr;
    Subtree below = VisitInputs(*source, ownBlock ? source : destination, depth + 1);
    below.alone = below.alone && source->SourceUseCount() == 1;
    below.active = below.active || source->IsActive();
    below.anyThread = below.anyThread && source->BeginsCycleOnAnyThread();
    tree.alone = tree.alone && below.alone;
    tree.active = tree.active || below.active;
    tree.anyThread = tree.anyThread && below.anyThread;
    // A source holding at most one branch becomes the branch itself. Rings
    // mix straight from their memory and have nothing to render ahead.
    if (below.alone && ownBlock && !source->IsRing() && count_ - before <= 1) {
      count_ = before;
      if (below.active) List(count_++, *source, destination, *edge, below.anyThread);
    }
  }
  return tree;
}

void GraphBranches::List(std::int32_t at, StreamBuffer& node, StreamBuffer* destination, InputEdge& edge,
                         bool anyThread) noexcept {
  if (at >= static_cast<std::int32_t>(branches_.size())) return;
  Branch& branch = branches_[std::size_t(at)];
  branch.node = &node;
  branch.destination = destination;
  branch.edge = &edge;
  branch.beginsHere = anyThread;
}
