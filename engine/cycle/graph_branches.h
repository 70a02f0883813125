#pragma once
// The branches of the audio graph that the workers can render side by side
// before the cycle pulls the graph: a branch is a node with a block of its
// own whose whole subtree reaches the rest of the graph through it alone
// (every node in it has exactly one destination), typically one track's
// chain. A worker pulls the branch into the branch node's own block
// without mixing it anywhere; the pull from the master then finds the
// block ready and mixes it in its usual place and order, so the bytes are
// the same as those of a pull on one thread.
//
// Branches are chosen as deep as they can be while two or more of them sit
// under one node: a node whose subtree holds at most one branch becomes
// the branch itself. Only branches with a device node in them (a hosted
// plug-in) are worth waking the workers for; the others stay with the pull.
//
// Only the cycle thread plans; the graph must not change while the branches
// render (offline, where the engine thread runs the cycles itself).

#include <cstdint>
#include <vector>

#include "engine/streams/audio_block.h"
#include "engine/streams/engine_cycle.h"
#include "engine/streams/input_edge.h"

class StreamBuffer;

class GraphBranches {
 public:
  GraphBranches() = default;
  GraphBranches(const GraphBranches&) = delete;
  GraphBranches& operator=(const GraphBranches&) = delete;

  // Engine thread: room for `capacity` branches a cycle (none when 0).
  void Reserve(std::int32_t capacity);

  // Cycle thread, after the graph's BeginCycle: finds the branches under
  // `master` and lists their work in `ready` when there are at least two;
  // returns how many were listed. The branch pulls carry `transport`, which
  // must not hand device nodes to the workers.
  std::int32_t Plan(StreamBuffer& master, EngineCycleControl* engine, CycleTransport* transport,
                    std::int64_t position, std::int32_t frames, CycleWorkList& ready) noexcept;
  // The node of the i-th branch the last Plan listed.
  const StreamBuffer* Node(std::int32_t i) const noexcept { return branches_[std::size_t(i)].node; }

 private:
  // One branch: its node and the pull its destination would make of it.
  class Branch final : public CycleWork {
   public:
    void RunWork() noexcept override;

    StreamBuffer* node = nullptr;
    PullRequest request;
    AudioBlock target;  // the destination's position and frames, no data
  };

  // What a visit found out about a subtree.
  struct Subtree {
    bool alone = true;   // every node in it has one destination
    bool active = false; // it holds a device node
  };
  // Visits the subtree under `node`'s input edges, listing the branches
  // found; `destination` is the node with a block of its own that the
  // pull from `node` mixes into.
  Subtree VisitInputs(StreamBuffer& node, StreamBuffer* destination, std::int32_t depth) noexcept;
  void List(std::int32_t at, StreamBuffer& node, StreamBuffer* destination, const InputEdge& edge) noexcept;

  std::vector<Branch> branches_;
  std::int32_t count_ = 0;  // found in this cycle, may exceed the room
  EngineCycleControl* engine_ = nullptr;
  CycleTransport* transport_ = nullptr;
  std::int64_t position_ = 0;
  std::int32_t frames_ = 0;
};
