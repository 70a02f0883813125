#pragma once
// The player of an arrangement: its tempo, parameter, SysEx, sequence and
// sound events, and, as the timing master of the played arrangement, MIDI
// time code quarter frames, MIDI timing clocks and metronome beats.

#include <cstdint>

#include "engine/players/timed_player.h"

class ArrangementPlayer : public TimedPlayer {
 public:
  static constexpr std::int64_t kTicksPerQuarter = 16384;
  static constexpr std::uint32_t kClocksPerQuarter = 24;

  explicit ArrangementPlayer(RenderCore* core) noexcept : TimedPlayer(kArrangementPlayer, core) {}

  void ResetAtStart(LockToken& token) override;
  void ScheduleNext(LockToken& token) override;
  void PerformDueAction(LockToken& token, DueAction action) override;

  // The quarter-frame message's data byte for the current piece.
  std::uint8_t QuarterFrameByte() const noexcept;
  // The time bytes from the frame count (drop-frame labels at 29.97).
  void UpdateMtcTime() noexcept;

  bool mtcOn = false;
  bool clockOn = false;
  std::uint8_t mtcRateCode = 3;
  std::int64_t nextQuarterFrame = kNever;
  std::uint32_t mtcFrameCount = 0;
  std::uint32_t quarterFrameIndex = 0;
  std::uint8_t mtcTime[4] = {};  // frames, seconds, minutes, hours + rate code × 32
  std::int64_t nextClock = kNever;
  std::int64_t clockQuarterStart = 0;
  std::uint32_t clockIndex = 0;
  std::int64_t nextBeat = kNever;
  std::uint32_t beatIndex = 0;

 private:
  // Microseconds of one quarter frame × 1000 at the MTC rate.
  std::int64_t QuarterFramePosition(LockToken& token) const;
  void FindNextBeat(std::int64_t from);
};
