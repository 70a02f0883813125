/*
 * Writes a moving stream of values into the curve of one track. Locate sets the position that
 * later writes use and caches the curve event and flattened segment around it, so steady forward
 * movement needs few searches. BeginStroke and WriteValue serve direct changes and RecordValue
 * serves recording; both routes create a curve event where none covers the position, obtain a draw
 * action from EnsureStroke and add a point through Write. Change counters tell whether that action
 * may still be extended. Attach must come first, then Locate, before anything is written.
 */
#include "actions/curves/curve_recorder.h"

#include <algorithm>

#include "actions/compound_action.h"
#include "actions/curves/draw_curve_action.h"
#include "actions/curves/point_walk.h"
#include "actions/events/new_track_source_event.h"
#include "actions/linked_undo_action.h"
#include "core/text/date_time.h"
#include "model/arrangement/arrangement.h"
#include "model/curves/curve_cache.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/engine/engine_link.h"
#include "model/timeline/grid.h"
#include "model/timeline/position_conversion.h"
#include "model/tracks/track.h"

namespace {
// Full scale of a stored point value, so that a fraction of 1.0 corresponds to 2^31.
constexpr double kFraction = 2147483648.0;

// Returns null unless the event plays a sequence of the curve kind, so callers can use it as a
// test as well as a cast.
const Sequence* CurveSequenceOf(const Event& e) {
  if (!e.IsSeq()) return nullptr;
  const DatabaseObject* source = e.GetSource();
  if (source == nullptr || !source->IsSequence()) return nullptr;
  const auto* sequence = static_cast<const Sequence*>(source);
  return sequence->GetKind() == SequenceKind::Curve ? sequence : nullptr;
}

const Parameter* ParameterOf(const Track& track) {
  const DatabaseObject* parameter = track.GetParameter();
  return parameter != nullptr && parameter->GetType() == ObjectType::Parameter ? static_cast<const Parameter*>(parameter)
                                                                                : nullptr;
}

const DeviceMap* DeviceMapOf(const Track& track) {
  const DatabaseObject* map = track.FindDeviceMap();
  return map != nullptr && map->GetType() == ObjectType::DeviceMap ? static_cast<const DeviceMap*>(map) : nullptr;
}
}  // namespace

std::wstring RecordingStartedName() {
  return std::wstring(L"Recording started at ") + FormatDateTime(CurrentFileTime());
}

Track* CurveRecorder::GetTrack() const noexcept { return static_cast<Track*>(track_.Get()); }

// The event gives only const access to its source, while drawing has to change it.
Sequence* CurveRecorder::CurveSequence() const noexcept {
  return curveEvent_ != nullptr ? const_cast<Sequence*>(CurveSequenceOf(*curveEvent_)) : nullptr;
}

// Drops everything cached for the previous track. The value -1 means that no curve value is known,
// and the cleared flag makes the next Locate search for the event.
void CurveRecorder::Attach(Track* track) {
  track_.Set(track);
  spanKnown_ = false;
  curveEvent_ = nullptr;
  spanStart_ = 0;
  spanEnd_ = kOpenSpanEnd;
  cacheStamp_ = 0;
  entry_ = -1;
  entryStart_ = 0;
  nextEntryStart_ = kOpenSpanEnd;
  currentValue_ = -1.0;
  active_ = false;
  ClearStroke();
}

// Only forgets the draw action; it belongs to the sequence's history and stays there.
void CurveRecorder::ClearStroke() noexcept {
  stroke_ = nullptr;
  sequenceCounter_ = 0;
  arrangementCounter_ = 0;
}

// Finds the curve event covering x together with the range in which that answer holds. With curve
// events over 0 to 100 and 300 to 400, x = 350 gives the second event and its own span, while x =
// 200 gives no event and the gap from 100 to 300. Needs an attached track.
void CurveRecorder::FindCurveEvent(std::int64_t x) {
  const Track& track = *GetTrack();
  const SourceEvent* found = nullptr;
  spanStart_ = 0;
  spanEnd_ = kOpenSpanEnd;
  for (Event* e = track.events.First(); e != nullptr; e = track.events.Next(e)) {
    if (CurveSequenceOf(*e) == nullptr) continue;
    if (e->position > x) {
      if (e->position < spanEnd_) spanEnd_ = e->position;
      // Stopping here relies on the list being ordered by position.
      break;
    }
    if (e->End() > x) {
      found = static_cast<const SourceEvent*>(e);
      spanStart_ = e->position;
      spanEnd_ = e->End();
    } else if (e->End() > spanStart_) {
      spanStart_ = e->End();
    }
  }
  // A stroke draws into one event's sequence, so it cannot continue in another.
  if (found != curveEvent_) ClearStroke();
  curveEvent_ = found;
  listStamp_ = track.eventListStamp;
  spanKnown_ = true;
}

// Returns the curve's value at x in units of 2^31. The result 0 is ambiguous, as it is also
// returned ahead of the first entry and without a track, so currentValue_ has to be consulted: it
// is negative when there is no value.
std::uint32_t CurveRecorder::Locate(LockToken& token, std::int64_t x) {
  position_ = x;
  Track* track = GetTrack();
  if (track == nullptr) {
    currentValue_ = -1.0;
    return 0;
  }
  // The end of the span is exclusive, so a position exactly on it triggers a new search.
  if (!spanKnown_ || track->eventListStamp != listStamp_ || x < spanStart_ || x >= spanEnd_) FindCurveEvent(x);

  const CurveCache& cache = track->GetFlattenedCurves(token);
  bool moved = false;
  // A changed cache or a move backwards makes the remembered index useless, so the entry is
  // searched from scratch.
  if (cache.stamp != cacheStamp_ || x < entryStart_) {
    entry_ = cache.FindEntry(x);
    moved = true;
  } else if (x >= nextEntryStart_) {
    // Playing forward usually crosses one entry at a time. With entries at 0, 100 and 200, going
    // from 50 to 120 just steps on, while going from 50 to 250 passes two and falls back to the
    // search.
    ++entry_;
    if (entry_ + 1 < cache.Count() && x >= cache[entry_ + 1].position) entry_ = cache.FindEntry(x);
    moved = true;
  }
  cacheStamp_ = cache.stamp;
  const Parameter* parameter = ParameterOf(*track);
  if (moved) {
    if (entry_ < 0) {
      // Ahead of the first entry the index is -1, and the range runs up to that entry, so crossing
      // it steps to index 0.
      entryStart_ = 0;
      nextEntryStart_ = cache.Count() > 0 ? cache[0].position : kOpenSpanEnd;
    } else {
      entryStart_ = cache[entry_].position;
      const bool last = entry_ + 1 >= cache.Count();
      nextEntryStart_ = last ? kOpenSpanEnd : cache[entry_ + 1].position;
      // The last entry has no segment after it; its value simply holds, as read further down.
      if (!last) {
        segment_ = CurveSegment{};
        segment_.minStep = 256;
        const bool stepped = parameter != nullptr && !parameter->IsContinuous() && parameter->GetCount() > 0;
        // A stepped parameter with 4 values gets a step of 536870912, a quarter of full scale, and
        // no interpolation between them.
        segment_.valueStep = stepped ? 0x80000000ll / parameter->GetCount() : 0x200000;
        segment_.interpolate = stepped ? 0 : 1;
        segment_.SetFromFlattened(&cache[entry_], &cache[entry_ + 1]);
      }
    }
  }
  std::uint32_t value = 0;
  if (entry_ < 0) {
    if (parameter != nullptr && (parameter->IsStepped() || parameter->IsContinuous())) {
      // Before the first point the parameter's default serves as the current value, so BeginStroke
      // has something to start from.
      currentValue_ = parameter->GetDefaultFraction(DeviceMapOf(*track));
    } else {
      currentValue_ = -1.0;
    }
    return 0;
  }
  if (entry_ + 1 >= cache.Count()) value = cache[entry_].point->value;
  else value = segment_.ValueAt(x);
  currentValue_ = value / kFraction;
  return value;
}

// Opens a stroke by writing the value already in force at the position, so the first new value
// departs from it. The active flag is set before that write because WriteValue calls back here
// while it is clear.
void CurveRecorder::BeginStroke(LockToken& token, bool snap, int grid) {
  if (GetTrack() == nullptr || active_) return;
  active_ = true;
  ClearStroke();
  Locate(token, position_);
  // A position without a curve value has nothing to start the stroke with.
  if (currentValue_ >= 0.0) WriteValue(token, snap, grid, currentValue_);
}

void CurveRecorder::CreateCurveEvent(LockToken& token, CompoundAction* action, bool snap, int grid) {
  Track* track = GetTrack();
  if (track == nullptr) return;
  const Arrangement* arrangement = track->GetArrangement();
  if (arrangement == nullptr) return;
  const std::int64_t x = position_;
  std::int64_t start = 0;
  // Taking the smaller of the two keeps x inside the event even when it lies ahead of the punch
  // start.
  if (arrangement->IsPunchInEnabled()) start = std::min(x, arrangement->GetPunchStart());
  std::int64_t end = x + 1;
  if (arrangement->IsPunchOutEnabled() && x < arrangement->GetPunchEnd()) {
    end = arrangement->GetPunchEnd();
  } else if (!arrangement->IsTickBased()) {
    const std::int64_t rate = arrangement->EffectiveSampleRate();
    // Rounds up to the next whole second and always past x: at a rate of 48000, x = 50000 gives
    // 96000 and x = 96000 gives 144000. The doubled remainder keeps this right for negative x, so
    // -1 gives 0.
    end = x + rate - ((x % rate) + rate) % rate;
  } else if (snap) {
    // Starting from x + 1 keeps the end beyond x when x itself lies on a grid line.
    end = SnapToGridCeil(arrangement, x + 1, grid);
  }
  SourceEvent* event = NewTrackSourceEvent(token, action, start, end, x, false, SequenceKind::Curve, *track);
  ClearStroke();
  if (event == nullptr) return;
  curveEvent_ = event;
  spanStart_ = event->position;
  spanEnd_ = event->End();
  // Read after the event was made, so that its own insertion does not count as a foreign change to
  // the list.
  listStamp_ = track->eventListStamp;
  spanKnown_ = true;
}

void CurveRecorder::EndStroke() noexcept {
  if (!active_) return;
  active_ = false;
  ClearStroke();
}

// The counter was noted after the recorder's own last change, so a difference means that something
// else has stepped or edited the sequence since.
bool CurveRecorder::StrokeIsCurrent(Sequence& sequence) const noexcept {
  return stroke_ != nullptr && sequence.History().ChangeCounter() == sequenceCounter_;
}

// Makes sure there is a draw action to add points to, and returns false if the history will not
// keep one. During playback a position before the last written one, as after a jump back, starts a
// fresh action.
bool CurveRecorder::EnsureStroke(LockToken& token, Sequence& sequence, CompoundAction* action, bool recording) {
  Arrangement* arrangement = GetTrack()->GetArrangement();
  const bool backwards = arrangement != nullptr && arrangement->IsPlaying() && position_ < lastWritten_;
  if (StrokeIsCurrent(sequence) && !backwards) return true;
  ClearStroke();
  auto draw = std::make_unique<DrawCurveAction>();
  if (recording) draw->SetName(RecordingStartedName());
  DrawCurveAction* raw = draw.get();
  sequence.PerformAction(token, std::move(draw));
  // A history that keeps no steps has dropped the action already.
  if (sequence.History().LastDone() != raw) return false;
  stroke_ = raw;
  sequenceCounter_ = sequence.History().ChangeCounter();
  if (arrangement != nullptr) {
    auto link = std::make_unique<LinkedUndoAction>(sequence);
    link->SetName(recording ? raw->GetName() : L"Draw curve");
    // While recording into a compound, the link becomes one of its parts instead of a separate
    // step of the arrangement.
    if (recording && action != nullptr) action->PerformAndAppend(token, *arrangement, std::move(link));
    else arrangement->PerformAction(token, std::move(link));
    arrangementCounter_ = arrangement->History().ChangeCounter();
  }
  // Performing the link may have moved the sequence's counter.
  sequenceCounter_ = sequence.History().ChangeCounter();
  return true;
}

// Looks at the point that begins the segment around the position: with a linear point at 10 and a
// step point at 50, position 30 takes its answer from the one at 10. Past the last point the
// answer is false.
bool CurveRecorder::NeighbourIsCurved(const Sequence& sequence, std::int64_t sourcePosition) const {
  const PointEvent* first = FirstPointAtOrAfter(sequence, sourcePosition);
  if (first == nullptr) return false;
  const PointEvent* before = PreviousPointBefore(sequence, first);
  return ShapeOf(before != nullptr ? *before : *first) != point_shape::kStep;
}

void CurveRecorder::Write(LockToken& token, Sequence& sequence, std::uint32_t value, bool curved) {
  lastWritten_ = position_;
  const Arrangement* arrangement = GetTrack()->GetArrangement();
  // Without an arrangement the mapping is plain arithmetic: position 500 in an event at 300 with
  // offset 20 is source position 220.
  const std::int64_t source =
      arrangement != nullptr ? SourcePositionOfEvent(token, *arrangement, position_, *curveEvent_)
                             : position_ - curveEvent_->position + curveEvent_->sourceOffset;
  if (!curved) curved = NeighbourIsCurved(sequence, source);
  stroke_->DrawPoint(token, sequence, source < 0 ? 0 : source, value, curved ? point_shape::kLinear : point_shape::kStep);
  // Noted again after drawing, or the recorder's own point would make the stroke look outdated.
  sequenceCounter_ = sequence.History().ChangeCounter();
}

void CurveRecorder::WriteValue(LockToken& token, bool snap, int grid, double value) {
  Track* track = GetTrack();
  if (track == nullptr) return;
  // This may write the starting value through a nested call, which can already have created the
  // curve event.
  if (!active_) BeginStroke(token, snap, grid);
  if (active_ && curveEvent_ == nullptr) CreateCurveEvent(token, nullptr, snap, grid);
  Sequence* sequence = CurveSequence();
  if (sequence == nullptr || !EnsureStroke(token, *sequence, nullptr, false)) return;
  const double clamped = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
  // Clamping first keeps the conversion in range: 0.5 becomes 1073741824, and 1.0 becomes 2^31,
  // which still fits an unsigned 32-bit value.
  const auto fraction = static_cast<std::uint32_t>(clamped * kFraction);
  const Arrangement* arrangement = track->GetArrangement();
  Write(token, *sequence, fraction, arrangement != nullptr && arrangement->IsPlaying());
  if (EngineLink* engine = EngineLink::Instance(); engine != nullptr && track->GetParameter() != nullptr)
    engine->PostParameter(track, track->GetParameter(), fraction);
}

// The recording counterpart of WriteValue: new events and links go to the given compound, if there
// is one, and nothing is posted to the engine.
void CurveRecorder::RecordValue(LockToken& token, CompoundAction* action, std::uint32_t value) {
  if (GetTrack() == nullptr) return;
  if (!active_) {
    active_ = true;
    ClearStroke();
    const std::uint32_t current = Locate(token, position_);
    // The nested call finds the stroke active and so does not recurse again; its point goes in
    // before the new value.
    if (currentValue_ >= 0.0) RecordValue(token, action, current);
  }
  // Recording makes its curve event up to the next bar line.
  if (curveEvent_ == nullptr) CreateCurveEvent(token, action, true, 0);
  Sequence* sequence = CurveSequence();
  if (sequence == nullptr || !EnsureStroke(token, *sequence, action, true)) return;
  // Values above full scale are held to it, and the point's shape follows the neighbouring
  // segment.
  Write(token, *sequence, value > 0x80000000u ? 0x80000000u : value, false);
}
