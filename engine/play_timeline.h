#pragma once
// The record through which the engine, the transport and the views follow
// the play position of an arrangement or a sound: a queue of engine-time
// segments, each saying from which engine time the object plays from which
// of its positions. Its playing flag and signal tell the views whether the
// object plays.
//
// The segments are guarded by one process-wide timeline lock (the engine
// thread appends and truncates, the GUI thread samples); the playing flag
// is atomic because the views read it without the lock. The queue is a
// fixed ring, so appending never allocates.

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>

#include "core/project_lock.h"
#include "core/signals/signal.h"

class DatabaseObject;

struct TimelineSegment {
  static constexpr std::int64_t kOpen = std::numeric_limits<std::int64_t>::max();

  std::int64_t start = 0;     // engine time at which the object plays from `position`
  std::int64_t end = kOpen;   // engine time from which the segment no longer applies
  std::int64_t position = 0;  // the owner's position (its own time base) at start
};

// The owner's time conversions, as a timeline needs them (the owning
// sequence implements them).
class PlayTimelineOwner {
 public:
  virtual ~PlayTimelineOwner() = default;
  virtual std::int64_t FromMicroseconds(LockToken& token, std::int64_t microseconds) const = 0;
  virtual std::int64_t ToMicroseconds(LockToken& token, std::int64_t position) const = 0;
};

class PlayTimeline {
 public:
  // A looping player appends a segment at every loop start; the oldest goes
  // when the queue would grow beyond this.
  static constexpr std::int32_t kMaxSegments = 65;

  PlayTimeline(DatabaseObject* object, const PlayTimelineOwner* owner) : object(object), owner_(owner) {}

  // Engine thread (real-time render core): a top-level player started at
  // engine time `start` from `position`. Sets playing (and signals) when it
  // was not.
  void Append(std::int64_t start, std::int64_t position);

  struct Sampled {
    bool found = false;
    std::int64_t elapsed = 0;        // microseconds since the segment's start, 0 before it
    std::int64_t startPosition = 0;  // the segment's position
  };
  // At engine time `now`: drops the segments that ended, answers the first
  // one left; none left clears playing (and signals).
  Sampled Sample(std::int64_t now);

  struct Stopped {
    bool ended = false;          // `now` is at or after the stop: the queue is empty
    bool reached = false;        // a segment had started before the stop
    std::int64_t position = 0;   // where it got to, in the owner's time base
  };
  // A top-level player stops at engine time `stop` (`now` the engine time of
  // the call): every segment not ended before the stop ends there. Once the
  // stop has come the queue empties and playing clears; whether the owner's
  // position follows the reached one is the transport's decision (its
  // relocation and link flags).
  Stopped Truncate(LockToken& token, std::int64_t stop, std::int64_t now);

  std::int32_t SegmentCount() const;
  bool IsPlaying() const noexcept { return playing.load(std::memory_order_acquire); }

  DatabaseObject* object;  // the followed object
  std::atomic<bool> playing{false};
  Signal PlayStateChanged;

 private:
  TimelineSegment& At(std::int32_t index) noexcept { return segments_[std::size_t((first_ + index) % kMaxSegments)]; }
  void DropFront() noexcept;
  void SetPlaying(bool on);

  const PlayTimelineOwner* owner_;
  std::array<TimelineSegment, kMaxSegments> segments_{};
  std::int32_t first_ = 0;
  std::int32_t count_ = 0;
};
