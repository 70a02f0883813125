#pragma once
// What a node needs of the audio engine that runs its cycle, and the
// records one cycle passes down the graph.

#include <atomic>
#include <cstdint>

#include "engine/streams/channel_layout.h"

struct AudioBlock;
class StreamBuffer;
class CycleWorkList;

// Spins, pausing between looks, until `flag` reads 0 (acquire).
void SpinUntilClear(const std::atomic<std::uint8_t>& flag) noexcept;

class EngineCycleControl {
 public:
  virtual ~EngineCycleControl() = default;
  // 0 when not overloaded; higher levels shed more work.
  virtual std::int32_t OverloadLevel() const noexcept = 0;
  // Returns once the running cycle (if any) has ended. Engine thread.
  virtual void WaitCycleEnd() noexcept = 0;
  // Cycle thread: returns once `rendering` (an edge's flag, set while
  // another thread renders its source) is cleared; an engine with work
  // queued may do some of it meanwhile.
  virtual void AwaitSourceRendered(const std::atomic<std::uint8_t>& rendering) noexcept;
};

// A piece of work a node hands to the engine's workers during a pull (a
// hosted device processing its block). The node appends itself to the
// cycle's work list and answers "not ready"; a worker (or the cycle thread
// helping) calls RunWork once, then counts the cycle's outstanding work
// down. A node is in at most one work list at a time.
class CycleWork {
 public:
  CycleWork() noexcept = default;
  // A node that goes away while still listed takes itself out (engine
  // thread, no cycle running).
  virtual ~CycleWork();
  CycleWork(const CycleWork&) = delete;
  CycleWork& operator=(const CycleWork&) = delete;

  // Worker or cycle thread; allocates nothing and waits for nothing but
  // the node's own buffer lock.
  virtual void RunWork() noexcept = 0;

  // The list the node waits in, or null.
  CycleWorkList* WorkList() const noexcept { return list_; }

 private:
  friend class CycleWorkList;
  CycleWork* next_ = nullptr;
  CycleWork* previous_ = nullptr;
  CycleWorkList* list_ = nullptr;
};

// The nodes that asked for a worker during the current pull, in the order
// they asked. Appended to on the cycle thread only; the engine takes the
// whole list when the pull comes back unfinished.
class CycleWorkList {
 public:
  CycleWorkList() noexcept = default;
  ~CycleWorkList() { Clear(); }
  CycleWorkList(const CycleWorkList&) = delete;
  CycleWorkList& operator=(const CycleWorkList&) = delete;

  // Cycle thread. A node already in a list leaves it first.
  void Append(CycleWork* work) noexcept;
  // Takes the node out of this list; harmless when it is in none.
  void Remove(CycleWork* work) noexcept;
  // Takes the first node out and returns it, or null.
  CycleWork* PopFront() noexcept;
  void Clear() noexcept;

  CycleWork* First() const noexcept { return first_; }
  std::int32_t Count() const noexcept { return count_; }
  bool IsEmpty() const noexcept { return count_ == 0; }

 private:
  CycleWork* first_ = nullptr;
  CycleWork* last_ = nullptr;
  std::int32_t count_ = 0;
};

inline CycleWork::~CycleWork() {
  if (list_ != nullptr) list_->Remove(this);
}

// What a cycle tells every node about the transport and the work sharing.
struct CycleTransport {
  // 0 process and mix, 1 process hosted devices only, 2 or more neither
  // (the engine's overload level).
  std::int32_t stage = 0;
  // Changes when the transport jumps or restarts.
  std::uint32_t sequence = 0;
  // Non-zero when engine workers run in this cycle: device nodes then put
  // themselves into `workList` instead of processing in place.
  std::uint8_t workers = 0;
  CycleWorkList* workList = nullptr;
  // Nodes handed to the workers and not finished yet.
  std::atomic<std::int32_t> outstanding{0};
};

// The cycle record: passed to StreamBuffer::BeginCycle once per cycle.
struct CycleStart {
  std::uint32_t cycleCounter = 0;
  std::int32_t firstChannel = 0;
  ChannelLayout layout = 0;
  std::int64_t position = 0;  // stream frame of the block start
  std::int32_t frames = 0;
  CycleTransport* transport = nullptr;  // null: no transport (a plain pull)
  EngineCycleControl* engine = nullptr;
};

// The render context of one edge of the pull.
struct PullRequest {
  EngineCycleControl* engine = nullptr;
  StreamBuffer* destinationNode = nullptr;  // null: plain copy or add
  std::int32_t destinationFirstChannel = 0;
  ChannelLayout destinationLayout = 0;
  std::int32_t sourceFirstChannel = 0;
  ChannelLayout sourceLayout = 0;
  AudioBlock* destination = nullptr;
  CycleTransport* transport = nullptr;  // null: no transport (a plain pull)
  // Set where the source's mix passes through a node on its way to the
  // destination's block: the mix takes that node's volume and pan (and
  // its meter the peaks) as if it wrote the node's own block, which the
  // node would then copy or add whole into the destination's.
  StreamBuffer* via = nullptr;

  // The node whose volume and pan the source's mix takes.
  StreamBuffer* RampNode() const noexcept { return via != nullptr ? via : destinationNode; }
};
