#include "engine/cycle/graph_branches.h"

#include <algorithm>

#include "engine/streams/stream_buffer.h"

namespace {

// Deeper graphs are left to the pull from the master.
constexpr std::int32_t kDeepestBranch = 64;

}  // namespace

void GraphBranches::Branch::RunWork() noexcept { node->Process(request); }

void GraphBranches::Reserve(std::int32_t capacity) {
  branches_ = std::vector<Branch>(std::size_t(std::max(capacity, 0)));
  count_ = 0;
}

std::int32_t GraphBranches::Plan(StreamBuffer& master, EngineCycleControl* engine, CycleTransport* transport,
                                 std::int64_t position, std::int32_t frames, CycleWorkList& ready) noexcept {
  count_ = 0;
  if (branches_.empty()) return 0;
  engine_ = engine;
  transport_ = transport;
  position_ = position;
  frames_ = frames;
  VisitInputs(master, &master, 0);
  const auto listed = std::min(count_, static_cast<std::int32_t>(branches_.size()));
  if (listed < 2) return 0;
  for (std::int32_t i = 0; i < listed; ++i) ready.Append(&branches_[std::size_t(i)]);
  return listed;
}

GraphBranches::Subtree GraphBranches::VisitInputs(StreamBuffer& node, StreamBuffer* destination,
                                                  std::int32_t depth) noexcept {
  Subtree tree;
  if (depth >= kDeepestBranch) return Subtree{false, false};
  for (const InputEdge* edge = node.FirstInput(); edge != nullptr; edge = edge->next.load(std::memory_order_acquire)) {
    StreamBuffer* source = edge->source.load(std::memory_order_acquire);
    if (source == nullptr) continue;
    const std::int32_t before = count_;
    const bool ownBlock = source->OwnBlock() != nullptr;
    Subtree below = VisitInputs(*source, ownBlock ? source : destination, depth + 1);
    below.alone = below.alone && source->SourceUseCount() == 1;
    below.active = below.active || source->IsActive();
    tree.alone = tree.alone && below.alone;
    tree.active = tree.active || below.active;
    // A source holding at most one branch becomes the branch itself. Rings
    // mix straight from their memory and have nothing to render ahead.
    if (below.alone && ownBlock && !source->IsRing() && count_ - before <= 1) {
      count_ = before;
      if (below.active) List(count_++, *source, destination, *edge);
    }
  }
  return tree;
}

void GraphBranches::List(std::int32_t at, StreamBuffer& node, StreamBuffer* destination,
                         const InputEdge& edge) noexcept {
  if (at >= static_cast<std::int32_t>(branches_.size())) return;
  Branch& branch = branches_[std::size_t(at)];
  branch.node = &node;
  branch.target = AudioBlock{};
  branch.target.position = position_;
  branch.target.frames = frames_;
  branch.target.data = nullptr;
  branch.target.silent = 1;
  branch.request = PullRequest{engine_,          destination,          edge.destinationFirstChannel,
                               edge.destinationLayout, edge.sourceFirstChannel, edge.sourceLayout,
                               &branch.target,   transport_};
}
