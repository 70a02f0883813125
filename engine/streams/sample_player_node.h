#pragma once
// The node that plays the metronome clicks.
//
// The engine thread queues clicks at exact engine sample times ahead of the
// audio; the cycle mixes the clicks that fall into its block into the
// requester's block through the 16-bit gain kernels. Sound 0 plays on the
// downbeat, sound 1 on the other beats; an index past the last sound plays
// the last one.
//
// The request ring has one writer per index: the engine thread moves the
// write index (release) and the cycle moves the read index (release). To
// drop pending clicks the engine thread does not touch the read index: it
// publishes a flush mark (the write index at the flush) that the cycle
// honours before it takes the next request.

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/streams/click_samples.h"
#include "engine/streams/stream_buffer.h"

class SamplePlayerNode : public StreamBuffer {
 public:
  static constexpr std::uint32_t kRingEntries = 128;

  SamplePlayerNode(ChannelLayout layout, std::vector<SharedClickSamples> sounds);

  // Engine thread. A click of sound `sound` from engine sample `start` on,
  // at `gainDb`; false when the ring already holds 128 pending clicks (the
  // click is dropped) or there is no sound.
  bool QueueClick(std::int64_t start, double gainDb, std::int32_t sound) noexcept;
  // Engine thread: every click queued so far and not yet started is dropped.
  void DropPendingClicks() noexcept;
  // Engine thread: the clicks queued and neither started nor dropped.
  std::uint32_t PendingClicks() const noexcept;

  const std::vector<SharedClickSamples>& Sounds() const noexcept { return sounds_; }

  // Cycle: mixes the clicks inside the request's block into it.
  bool Process(const PullRequest& request) noexcept override;

 private:
  struct ClickRequest {
    std::int64_t start = 0;
    double gain = 1.0;
    std::uint32_t frames = 0;
    std::int32_t sound = 0;
  };

  // The first pending index as the producer sees it: the read index or a
  // later flush mark.
  std::uint32_t ProducerReadIndex() const noexcept;
  void MixPlaying(const PullRequest& request) noexcept;

  std::vector<SharedClickSamples> sounds_;
  ClickRequest ring_[kRingEntries];
  alignas(64) std::atomic<std::uint32_t> writeIndex_{0};
  std::atomic<std::uint32_t> flushMark_{0};
  alignas(64) std::atomic<std::uint32_t> readIndex_{0};
  ClickRequest playing_;  // frames 0: no click playing
};
