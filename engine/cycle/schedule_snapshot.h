#pragma once
// What the time answers read of the tempo and time-signature schedules:
// copies of the items in force and of those queued behind them (up to
// kCapacity of each), which the audio cycle publishes once a cycle, after
// it retired the due items.
//
// Only the cycle may read the schedules' items: once retired, an item is
// recycled by the engine thread's next post. The copies are read by any
// thread (a plug-in editor asks for the time on the GUI thread) under a
// sequence count: a reader that overlapped a publication reads again; the
// cycle never waits for a reader.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/hosting/hosted_engine.h"
#include "engine/cycle/engine_schedule.h"

struct TempoPoint {
  std::int64_t streamTime = 0;    // frames
  std::int64_t songPosition = 0;  // frames
  double quarterNotes = 0.0;
  std::int32_t playing = 0;
  double tempo = 120.0;
};

struct SignaturePoint {
  std::int64_t streamTime = 0;  // frames
  double quarterNotes = 0.0;
  double barLength = 4.0;
  std::int32_t numerator = 4;
  std::int32_t denominator = 4;
};

// The points in force for the published block; a flag is false where
// nothing was posted before it.
struct PointsInForce {
  std::int64_t blockStart = 0;  // frames
  bool hasTempo = false;
  TempoPoint tempo;
  bool hasSignature = false;
  SignaturePoint signature;
};

class ScheduleSnapshot {
 public:
  static constexpr std::size_t kCapacity = HostedEngine::kTempoMapCapacity;

  // The audio cycle: the start of its block and copies of the items from
  // each schedule's head on.
  void Publish(std::int64_t blockStart, const TempoItem* tempos, const TimeSignatureItem* signatures) noexcept;

  // Any thread: the published block's start and, of each schedule, the
  // point in force at the block start plus `horizonFrames` for a device
  // `offset` frames early: the last one from the first whose time less the
  // offset lies at or before that horizon; none when the first one's does
  // not lie before it.
  PointsInForce InForce(std::int64_t horizonFrames, std::int64_t offset) const noexcept;
  // Any thread: the tempo points as entries (time and tempo); the number
  // copied.
  std::size_t CopyTempoMap(std::span<TempoMapEntry> into) const noexcept;

 private:
  // Every field atomic (and relaxed): a reader may overlap a publication,
  // which the sequence count then tells it.
  struct TempoCell {
    std::atomic<std::int64_t> streamTime{0};
    std::atomic<std::int64_t> songPosition{0};
    std::atomic<double> quarterNotes{0.0};
    std::atomic<std::int32_t> playing{0};
    std::atomic<double> tempo{120.0};
  };
  struct SignatureCell {
    std::atomic<std::int64_t> streamTime{0};
    std::atomic<double> quarterNotes{0.0};
    std::atomic<double> barLength{4.0};
    std::atomic<std::int32_t> numerator{4};
    std::atomic<std::int32_t> denominator{4};
  };

  // Runs `read` until no publication overlapped it.
  template <class Read>
  void ReadConsistent(Read read) const noexcept;

  TempoPoint TempoAt(std::size_t i) const noexcept;
  SignaturePoint SignatureAt(std::size_t i) const noexcept;

  // Odd while a publication is under way.
  std::atomic<std::uint32_t> sequence_{0};
  std::atomic<std::int64_t> blockStart_{0};
  std::atomic<std::size_t> tempoCount_{0};
  std::atomic<std::size_t> signatureCount_{0};
  std::array<TempoCell, kCapacity> tempos_{};
  std::array<SignatureCell, kCapacity> signatures_{};
};
