/*
 * Keeps the play position as a ring of time segments: Append adds one at the end, Sample drops
 * those that have passed, and Truncate cuts them at a stop. Each changes the ring under the lock
 * and updates the playing flag after releasing it, so the signal's receivers may call back into
 * the timeline.
 */
#include "engine/play_timeline.h"

#include <mutex>

namespace {

std::mutex& TimelineLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

void PlayTimeline::DropFront() noexcept {
  first_ = (first_ + 1) % kMaxSegments;
  --count_;
}

void PlayTimeline::SetPlaying(bool on) {
  // The exchange lets only a real change emit the signal.
  if (playing.exchange(on, std::memory_order_acq_rel) != on) PlayStateChanged.Emit();
}

void PlayTimeline::Append(std::int64_t start, std::int64_t position) {
  {
    std::lock_guard<std::mutex> lock(TimelineLock());
    if (count_ == kMaxSegments) DropFront();  // more than 64 before the append
    At(count_) = TimelineSegment{start, TimelineSegment::kOpen, position};
    ++count_;
  }
  SetPlaying(true);
}

PlayTimeline::Sampled PlayTimeline::Sample(std::int64_t now) {
  Sampled result;
  {
    std::lock_guard<std::mutex> lock(TimelineLock());
    while (count_ > 0 && At(0).end <= now) DropFront();
    if (count_ > 0) {
      const TimelineSegment& s = At(0);
      // Before the segment's start the elapsed time is 0, not negative.
      result = {true, s.start < now ? now - s.start : 0, s.position};
    }
  }
  if (!result.found) SetPlaying(false);
  return result;
}

PlayTimeline::Stopped PlayTimeline::Truncate(LockToken& token, std::int64_t stop, std::int64_t now) {
  Stopped result;
  {
    std::lock_guard<std::mutex> lock(TimelineLock());
    std::int32_t i = 0;
    while (i < count_ && At(i).end < stop) ++i;
    const TimelineSegment* reached = nullptr;
    for (; i < count_; ++i) {
      TimelineSegment& s = At(i);
      s.end = stop;
      // The last segment that started before the stop wins.
      if (s.start < stop) reached = &s;
    }
    if (reached != nullptr) {
      result.reached = true;
      const std::int64_t played = stop - reached->start;
      // Under a millisecond of play counts as none, and the segment's own position is reported.
      if (played < 1000 || owner_ == nullptr) {
        result.position = reached->position;
      } else {
        const std::int64_t from = reached->position != 0 ? owner_->ToMicroseconds(token, reached->position) : 0;
        // A segment position worth 2000000 microseconds and 500000 played give the position at
        // 2500000.
        result.position = owner_->FromMicroseconds(token, played + from);
      }
    }
    if (now >= stop) {
      count_ = 0;
      first_ = 0;
      result.ended = true;
    }
  }
  if (result.ended) SetPlaying(false);
  return result;
}

std::int32_t PlayTimeline::SegmentCount() const {
  std::lock_guard<std::mutex> lock(TimelineLock());
  return count_;
}
