#pragma once
// Reads and writes one track's automation curve at a moving position: the
// curve views and the recording code locate it along playback (a step to
// the next point costs no search) and write pen or recorded values into
// the curve event under the position. Each stroke is one undo step in the
// curve sequence, linked into the arrangement's history. Writing where the
// track has no curve event first makes one (with its curve sequence).

#include <cstdint>
#include <string>

#include "core/refs/object_ref.h"
#include "core/project_lock.h"
#include "model/curves/curve_segment.h"

class CompoundAction;
class DrawCurveAction;
class Sequence;
class Track;
struct SourceEvent;

class CurveRecorder {
 public:
  static constexpr std::int64_t kOpenSpanEnd = 0x7FFFFFFFFFFF;

  // Points the recorder at a track (or none) and forgets every cached state.
  void Attach(Track* track);

  // The curve value at position (a fraction of 2^31), also kept as a
  // fraction 0..1 in CurrentValue (-1 when the track has no value there).
  std::uint32_t Locate(LockToken& token, std::int64_t position);

  void BeginStroke(LockToken& token, bool snap, int grid);
  // Makes the curve event (and its sequence) that the current position
  // writes into and makes it current: from 0 (or the punch-in start) to
  // the punch-out end, else the next whole second of a sample-based
  // arrangement, else with snap the grid line after the position, else
  // just past the position. The step goes into `action` when one is given.
  void CreateCurveEvent(LockToken& token, CompoundAction* action, bool snap, int grid);
  void EndStroke() noexcept;

  // A pen value (0..1) at the current position.
  void WriteValue(LockToken& token, bool snap, int grid, double value);
  // A recorded value (a fraction of 2^31) at the current position; the
  // link to the stroke goes into `action` when there is one.
  void RecordValue(LockToken& token, CompoundAction* action, std::uint32_t value);

  double CurrentValue() const noexcept { return currentValue_; }
  std::int64_t Position() const noexcept { return position_; }
  const SourceEvent* CurrentCurveEvent() const noexcept { return curveEvent_; }
  bool IsActive() const noexcept { return active_; }
  DrawCurveAction* StrokeAction() const noexcept { return stroke_; }

 private:
  Track* GetTrack() const noexcept;
  Sequence* CurveSequence() const noexcept;
  void FindCurveEvent(std::int64_t x);
  void ClearStroke() noexcept;
  bool StrokeIsCurrent(Sequence& sequence) const noexcept;
  // Starts a new undo step when the stroke's is no longer the newest.
  bool EnsureStroke(LockToken& token, Sequence& sequence, CompoundAction* action, bool recording);
  void Write(LockToken& token, Sequence& sequence, std::uint32_t value, bool curved);
  bool NeighbourIsCurved(const Sequence& sequence, std::int64_t sourcePosition) const;

  ObjectRef track_;
  std::int64_t position_ = 0;
  std::uint32_t listStamp_ = 0;
  bool spanKnown_ = false;
  const SourceEvent* curveEvent_ = nullptr;
  std::int64_t spanStart_ = 0, spanEnd_ = kOpenSpanEnd;
  std::uint32_t cacheStamp_ = 0;
  std::int64_t entry_ = -1;
  std::int64_t entryStart_ = 0, nextEntryStart_ = kOpenSpanEnd;
  CurveSegment segment_;
  double currentValue_ = -1.0;
  bool active_ = false;
  std::uint32_t arrangementCounter_ = 0;
  DrawCurveAction* stroke_ = nullptr;
  std::uint32_t sequenceCounter_ = 0;
  std::int64_t lastWritten_ = 0;
};

// "Recording started at " and the local short date and time.
std::wstring RecordingStartedName();
