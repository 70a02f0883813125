#pragma once
// The player of one track's automation curve: it steps through the track's
// flattened curve and sends a value wherever the curve's value changes,
// ramping level, pan and send. It embeds the curve recorder that writes
// the curve while automation is recorded; while the recorder has a stroke
// in progress the player stays silent. While a control holds the track's
// value the player sends the held value instead of the curve, and goes
// back to the curve where it is when the value is given back.

#include <cstdint>

#include "actions/curves/curve_recorder.h"
#include "engine/players/timed_player.h"
#include "model/curves/curve_segment.h"

class CurvePlayer : public TimedPlayer {
 public:
  static constexpr std::int64_t kNone = 0x7FFFFFFFFFFF;
  static constexpr std::int64_t kStep = 256;

  explicit CurvePlayer(RenderCore* core) noexcept : TimedPlayer(kCurvePlayer, core) {}
  ~CurvePlayer() override;

  void ResetAtStart(LockToken& token) override;
  void ScheduleNext(LockToken& token) override;
  void PerformDueAction(LockToken& token, DueAction action) override;
  void RefreshCurve(LockToken& token, std::int64_t position) override { Refresh(token, position); }
  bool HoldChanged(const Track& track) const noexcept override;

  // Places the player on the curve at an arrangement position.
  void Seek(LockToken& token, std::int64_t position);
  // The curve was edited: read again and seek.
  void Refresh(LockToken& token, std::int64_t position);

  std::int64_t entryIndex = -1;
  CurveSegment segment;
  bool audioParameter = false;
  bool ramping = false;
  std::int64_t nextSend = kNone;
  std::int64_t nextBoundary = kNone;
  std::uint32_t value = 0;
  std::uint32_t nextValue = 0;
  bool rereadMark = false;
  // Whether the player plays a held value, and that value as a fraction.
  bool holding = false;
  std::uint32_t heldFraction = 0;
  CurveRecorder recorder;
};
