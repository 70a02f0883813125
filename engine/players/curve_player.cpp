/*
 * Turns a track's flattened curve into a chain of single sends. Seek works out the value at a
 * position and the boundary up to which it holds or ramps; ScheduleNext makes nextSend due;
 * PerformDueAction sends the value, then takes the next step of the ramp or seeks at the boundary.
 * Seek relies on entryIndex, so that index has to be set for the position first. A position of
 * kNone means there is nothing more to send until the next start or Refresh.
 */
#include "engine/players/curve_player.h"

#include "engine/playback/render/render_core.h"
#include "model/curves/curve_cache.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/tracks/track.h"

namespace {

// 2^21 of the 2^31 full range, so a step covers 1/1024 of the parameter's range.
constexpr std::int64_t kAudioGranularity = 0x200000;
constexpr double kFullFraction = 2147483648.0;

bool TrackValueHeld(const Track& track) noexcept { return track.valueHoldOwner != nullptr; }

// The held value (0..1) as a curve fraction.
std::uint32_t HeldFractionOf(const Track& track) noexcept {
  const float held = track.heldValue;
  const double clamped = held < 0.0f ? 0.0 : (held > 1.0f ? 1.0 : double(held));
  // The top value 1.0 becomes 2147483648, which fits an unsigned but not a signed 32-bit integer.
  return static_cast<std::uint32_t>(clamped * kFullFraction);
}

std::uint32_t EntryValue(const CurveEntry& entry) noexcept { return entry.point != nullptr ? entry.point->value : 0; }

std::uint8_t EntryShape(const CurveEntry& entry) noexcept {
  return entry.point != nullptr ? entry.point->flags & event_flags::kPointShapeMask : 0;
}

}  // namespace

CurvePlayer::~CurvePlayer() { recorder.Attach(nullptr); }

void CurvePlayer::ResetAtStart(LockToken& token) {
  rereadMark = false;
  ramping = false;
  nextSend = nextBoundary = kNone;
  auto* onTrack = dynamic_cast<Track*>(track.Get());
  // Attached before the muted check, so the recorder has the track even when the player sends
  // nothing.
  recorder.Attach(onTrack);
  if (muted || onTrack == nullptr) return;
  const CurveCache& curves = onTrack->GetFlattenedCurves(token);
  curveStamp = curves.stamp;
  entryIndex = curves.FindEntry(startPosition);
  Seek(token, startPosition);
}

void CurvePlayer::Refresh(LockToken& token, std::int64_t position) {
  auto* onTrack = dynamic_cast<Track*>(track.Get());
  if (onTrack == nullptr) return;
  const CurveCache& curves = onTrack->GetFlattenedCurves(token);
  // Stamp and index are taken from the same cache, as an index means nothing in another
  // flattening.
  curveStamp = curves.stamp;
  entryIndex = curves.FindEntry(position);
  ramping = false;
  Seek(token, position);
}

// Expects entryIndex to be the last entry at or before the position, or -1 ahead of the first one.
void CurvePlayer::Seek(LockToken& token, std::int64_t a) {
  auto* onTrack = dynamic_cast<Track*>(track.Get());
  const auto* parameter = onTrack != nullptr ? dynamic_cast<const Parameter*>(onTrack->GetParameter()) : nullptr;
  if (onTrack == nullptr || parameter == nullptr) {
    nextSend = kNone;
    return;
  }
  const CurveCache& curves = onTrack->GetFlattenedCurves(token);
  audioParameter = parameter->IsLevel() || parameter->IsPan() || parameter->IsSend();
  ramping = false;
  nextSend = a;
  holding = TrackValueHeld(*onTrack);
  if (holding) {
    // One value, sent once; the curve is read again when the hold ends.
    heldFraction = HeldFractionOf(*onTrack);
    value = nextValue = heldFraction;
    // Without a boundary, PerformDueAction sends nothing after this value until the player seeks
    // again.
    nextBoundary = kNone;
    return;
  }
  if (entryIndex < 0) {
    nextBoundary = curves.Count() > 0 ? curves[0].position : kNone;
    // Ahead of the first point, or with no points at all, the parameter's default applies.
    value = parameter->GetDefaultValue(dynamic_cast<const DeviceMap*>(onTrack->FindDeviceMap()));
  } else if (entryIndex >= curves.Count() - 1) {
    nextBoundary = kNone;
    value = EntryValue(curves[curves.Count() - 1]);
  } else {
    const CurveEntry& entry = curves[entryIndex];
    if (EntryShape(entry) != 0) {
      segment.minStep = kStep;
      const bool plugin = parameter->IsPluginParameter();
      // A discrete parameter steps by one of its values: a count of 128 gives 16777216. The count
      // test also keeps zero out of the division.
      segment.valueStep = audioParameter || plugin || parameter->GetCount() <= 0
                              ? kAudioGranularity
                              : 0x80000000LL / parameter->GetCount();
      segment.interpolate = audioParameter ? 1 : 0;
      segment.SetFromFlattened(&entry, &curves[entryIndex + 1]);
      // If there is no step at this position, the entry's value is held up to the next entry, as
      // for shape 0.
      if (segment.Advance(a)) {
        ramping = true;
        nextBoundary = segment.stepEnd;
        value = segment.stepStartValue;
        nextValue = segment.stepEndValue;
        return;
      }
    }
    nextBoundary = curves[entryIndex + 1].position;
    value = EntryValue(entry);
  }
  // Equal values tell PerformDueAction that there is no ramp.
  nextValue = value;
}

bool CurvePlayer::HoldChanged(const Track& onTrack) const noexcept {
  if (holding != TrackValueHeld(onTrack)) return true;
  // Compared as clamped fractions, so a held value going from 1.2 to 1.5 is no change.
  return holding && heldFraction != HeldFractionOf(onTrack);
}

void CurvePlayer::ScheduleNext(LockToken& token) {
  dueAction = DueAction::None;
  std::int64_t a = kNever;
  // While the recorder is active nextSend is kept, only not scheduled.
  if (!muted && !recorder.IsActive() && nextSend < kNone) {
    a = nextSend;
    dueAction = DueAction::CurveValue;
  }
  FinishSchedule(token, a);
}

void CurvePlayer::PerformDueAction(LockToken& token, DueAction action) {
  if (action != DueAction::CurveValue) {
    TimedPlayer::PerformDueAction(token, action);
    return;
  }
  if (!muted) {
    // Other parameters, flat stretches and open ends go out as a plain value, with kNever as the
    // ramp's end.
    const bool ramp = audioParameter && nextValue != value && nextBoundary < kNone;
    core->PlayCurveStep(token, *this, value, ramp ? ToEngineTime(token, nextBoundary) : kNever, nextValue);
  }
  if (ramping) {
    // The next step starts where the last one ended, so the ramp has no gaps.
    if (segment.Advance(segment.stepEnd)) {
      nextSend = segment.stepStart;
      nextBoundary = segment.stepEnd;
      value = segment.stepStartValue;
      nextValue = segment.stepEndValue;
      return;
    }
    ramping = false;
  }
  auto* onTrack = dynamic_cast<Track*>(track.Get());
  if (nextBoundary >= kNone || onTrack == nullptr) {
    nextSend = kNone;
    return;
  }
  const CurveCache& curves = onTrack->GetFlattenedCurves(token);
  // The loop passes every entry at or before the boundary, so the last of several at one position
  // counts: with entries at 100, 200, 200 and 300, boundary 200 moves the index from 0 to 2.
  const std::int64_t boundary = nextBoundary;
  while (entryIndex + 1 < curves.Count() && curves[entryIndex + 1].position <= boundary) ++entryIndex;
  Seek(token, boundary);
}
