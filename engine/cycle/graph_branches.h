#pragma once
// The branches of the audio graph that the workers can render side by side
// while the cycle pulls the graph: a branch is a node with a block of its
// own whose whole subtree reaches the rest of the graph through it alone
// (every node in it has exactly one destination), typically one track's
// chain. A worker pulls the branch into the branch node's own block
// without mixing it anywhere and then clears the rendering flag of the
// edge from it; the pull from the master, reaching that edge, waits for
// the flag (taking other branches meanwhile) and mixes the block in its
// usual place and order, so the bytes are the same as those of a pull on
// one thread.
//
// Branches are chosen as deep as they can be while two or more of them sit
// under one node: a node whose subtree holds at most one branch becomes
// the branch itself. Only branches with a device node in them (a hosted
// plug-in) are worth waking the workers for; the others stay with the pull.
//
// The branches found are kept while the graph stays as it was
// (StreamBuffer::GraphGeneration), and only their cycle's times are renewed.
//
// The plan comes before the graph's BeginCycle. The cycle start passes
// over the listed branches whose nodes may all begin their cycle on any
// thread; the worker that renders such a branch begins its cycle first, so
// that the start of the whole graph is not left to the cycle thread alone.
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

  // Cycle thread, before the graph's BeginCycle with `cycle` (the
  // master's start): finds the branches under `master` and lists their
  // work in `ready` when there are at least two; returns how many were
  // listed, which must all run in this cycle. The branch pulls carry
  // `transport`, which must not hand device nodes to the workers.
  std::int32_t Plan(StreamBuffer& master, const CycleStart& cycle, CycleTransport* transport,
                    CycleWorkList& ready) noexcept;
  // The node of the i-th branch the last Plan listed.
  const StreamBuffer* Node(std::int32_t i) const noexcept { return branches_[std::size_t(i)].node; }

 private:
  // One branch: its node and the pull its destination would make of it.
  class Branch final : public CycleWork {
   public:
    void RunWork() noexcept override;
    // This cycle's pull and start.
    void Renew(const CycleStart& cycle, CycleTransport* transport) noexcept;

    StreamBuffer* node = nullptr;
    StreamBuffer* destination = nullptr;
    InputEdge* edge = nullptr;  // the destination's edge from the node
    bool beginsHere = false;    // the worker begins the branch's cycle
    PullRequest request;
    AudioBlock target;  // the destination's position and frames, no data
    CycleStart start;
  };

  // What a visit found out about a subtree.
  struct Subtree {
    bool alone = true;   // every node in it has one destination
    bool active = false; // it holds a device node
    bool anyThread = true;  // every node in it may begin its cycle on any thread
  };
  // Visits the subtree under `node`'s input edges, listing the branches
  // found; `destination` is the node with a block of its own that the
  // pull from `node` mixes into.
  Subtree VisitInputs(StreamBuffer& node, StreamBuffer* destination, std::int32_t depth) noexcept;
  void List(std::int32_t at, StreamBuffer& node, StreamBuffer* destination, InputEdge& edge,
            bool anyThread) noexcept;

  std::vector<Branch> branches_;
  std::int32_t count_ = 0;   // found by the last visit, may exceed the room
  std::int32_t listed_ = 0;  // of the last visit, handed out
  // The graph the last visit saw.
  const StreamBuffer* visitedMaster_ = nullptr;
  std::uint32_t visitedGeneration_ = 0;
};
