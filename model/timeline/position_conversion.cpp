/*
 * Converts positions between sequences that count in ticks or in samples, perhaps at different
 * rates. Each conversion pairs a reference in the source sequence with an offset in the target,
 * and carries the distance from the one over to the other. The event functions fill that pair from
 * an event's position and source offset, in one direction or the other. RebuildTempoMap uses the
 * same time conversions to bring the tick and sample lengths of sound events back in line after a
 * tempo change.
 */
#include "model/timeline/position_conversion.h"

#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

namespace {

enum class Route { TicksToSamples, Direct, ThroughTime };

// Two tick-based sequences, or two sample-based ones at the same rate, share a unit and need no
// time in between. Samples to ticks, and samples at differing rates, go through microseconds.
Route RouteOf(const Sequence& from, const Sequence& to) {
  if (from.IsTickBased() && !to.IsTickBased()) return Route::TicksToSamples;
  if (from.IsTickBased() == to.IsTickBased() && (from.IsTickBased() || from.GetSampleRate() == to.GetSampleRate()))
    return Route::Direct;
  return Route::ThroughTime;
}

// Maps x so that r lands on o. Only the Direct route reads `stretch`; null there means plain
// integer arithmetic.
std::int64_t Convert(LockToken& token, const Sequence& from, const Sequence& to, std::int64_t x, std::int64_t r,
                     std::int64_t o, const double* stretch) {
  switch (RouteOf(from, to)) {
    case Route::TicksToSamples: {
      // Both ends are converted and then subtracted, because the time a tick takes depends on
      // where it lies.
      const std::int64_t d = SubtractSaturated(from.ToMicroseconds(token, x), from.ToMicroseconds(token, r));
      // The product may not fit 64 bits. 500000 microseconds at 48000 give 24000 samples; the
      // division rounds down for negative distances too, so -1 microsecond gives -1 sample.
      return AddSaturated(o, FloorDivide(static_cast<__int128>(to.EffectiveSampleRate()) * d, 1000000));
    }
    case Route::Direct:
      if (stretch != nullptr)
        return SaturatingInt64(static_cast<double>(SubtractSaturated(x, r)) * *stretch + static_cast<double>(o));
      return AddSaturated(SubtractSaturated(x, r), o);
    case Route::ThroughTime:
    default: {
      std::int64_t d = SubtractSaturated(from.ToMicroseconds(token, x), from.ToMicroseconds(token, r));
      // The offset is added as time and not as units, so that the target's tempo at that place
      // counts. From 48000 to 44100, a distance of 48000 samples is one second and lands on 44100
      // when the offset is 0.
      if (o != 0) d = AddSaturated(d, to.ToMicroseconds(token, o));
      return to.FromMicroseconds(token, d);
    }
  }
}

// Zero, negative and NaN factors all count as 1, which also keeps the reciprocal in
// SourcePositionOfEvent from dividing by zero.
double UsableFactor(double stretch) noexcept { return stretch > 0.0 ? stretch : 1.0; }

const Sequence* SourceOf(const SourceEvent& event) { return static_cast<const Sequence*>(event.Source()); }

}  // namespace

std::int64_t ConvertPosition(LockToken& token, const Sequence& from, const Sequence& to, std::int64_t position,
                             std::int64_t reference, std::int64_t offset) {
  return Convert(token, from, to, position, reference, offset, nullptr);
}

std::int64_t ConvertPositionStretched(LockToken& token, const Sequence& from, const Sequence& to,
                                      std::int64_t position, std::int64_t reference, std::int64_t offset,
                                      double stretch) {
  return Convert(token, from, to, position, reference, offset, &stretch);
}

// A factor of exactly 1 takes the integer path and so avoids the rounding of doubles.
std::int64_t ConvertPositionAuto(LockToken& token, const Sequence& from, const Sequence& to, std::int64_t position,
                                 std::int64_t reference, std::int64_t offset, double stretch) {
  return Convert(token, from, to, position, reference, offset, stretch == 1.0 ? nullptr : &stretch);
}

// For an event at 1000 with source offset 200 and stretch 2, both sides in the same unit, position
// 1500 gives 500 * 0.5 + 200 = 450.
std::int64_t SourcePositionOfEvent(LockToken& token, const Sequence& object, std::int64_t position,
                                   const SourceEvent& event) {
  const Sequence* source = SourceOf(event);
  if (source == nullptr) return position - event.position + event.sourceOffset;
  if (event.flags & event_flags::kStretched)
    return ConvertPositionStretched(token, object, *source, position, event.position, event.sourceOffset,
                                    1.0 / UsableFactor(event.stretch));
  return ConvertPosition(token, object, *source, position, event.position, event.sourceOffset);
}

// The reverse of SourcePositionOfEvent, with reference and offset swapped and the factor not
// inverted: 450 gives 250 * 2 + 1000 = 1500.
std::int64_t OuterPositionOfSource(LockToken& token, const Sequence& object, std::int64_t sourcePosition,
                                   const SourceEvent& event) {
  const Sequence* source = SourceOf(event);
  if (source == nullptr) return sourcePosition - event.sourceOffset + event.position;
  if (event.flags & event_flags::kStretched)
    return ConvertPositionStretched(token, *source, object, sourcePosition, event.sourceOffset, event.position,
                                    UsableFactor(event.stretch));
  return ConvertPosition(token, *source, object, sourcePosition, event.sourceOffset, event.position);
}

// In ticks the result depends on the starting position, since the same span of time covers more
// ticks where the tempo is faster.
std::int64_t Sequence::AddSampleLength(LockToken& token, std::int64_t position, std::int64_t samples) const {
  if (!IsTickBased()) return AddSaturated(position, samples);
  const std::int64_t span = ScaleSaturated(samples, 1000000, EffectiveSampleRate());
  return FromMicroseconds(token, AddSaturated(ToMicroseconds(token, position), span));
}

// Does not apply the event's stretch. From ticks the result is always in samples at the sound's
// rate.
std::int64_t Arrangement::ToSourceSamples(LockToken& token, std::int64_t position, const SoundEvent& event) const {
  const Sequence* sound = SourceOf(event);
  if (sound == nullptr) return event.sourceOffset + position - event.position;
  if (IsTickBased()) {
    const std::int32_t rate = sound->EffectiveSampleRate();
    const std::int64_t d = SubtractSaturated(ToMicroseconds(token, position), ToMicroseconds(token, event.position));
    return AddSaturated(event.sourceOffset, FloorDivide(static_cast<__int128>(rate) * d, 1000000));
  }
  return ConvertPosition(token, *this, *sound, position, event.position, event.sourceOffset);
}

// Nothing is emitted when the rebuild finds no change. Otherwise both signals go out, even if no
// event had to be touched.
void Arrangement::RebuildTempoMap(EventEditScope& scope) {
  const TempoMap::Changes changes = tempoMap_.Rebuild(*this);
  if (!changes.Any()) return;
  // Events are changed through the scope, so they are adjusted only when the scope edits this very
  // arrangement.
  if (changes.tempos && &scope.Object() == this) {
    LockToken& token = scope.Token();
    const std::int32_t rate = EffectiveSampleRate();
    scope.SetKeepOrder(true);
    for (Event* e = FirstEvent(); e != nullptr; e = NextEvent(e)) {
      if (!e->IsSound()) continue;
      auto* sound = static_cast<SoundEvent*>(e);
      // With this flag the sample length is the fixed side and the tick length is worked out
      // again; without it the ticks stay and the sample length follows.
      if (sound->flags & event_flags::kFollowsSound) {
        const std::int64_t length =
            SubtractSaturated(AddSampleLength(token, sound->position, sound->sampleLength), sound->position);
        if (length != sound->length) scope.SetLength(sound, length, true);
      } else {
        // An event whose ticks now span 500000 microseconds gets 24000 samples at a rate of 48000.
        const std::int64_t us = SubtractSaturated(ToMicroseconds(token, AddSaturated(sound->position, sound->length)),
                                                  ToMicroseconds(token, sound->position));
        const std::int64_t samples = ScaleSaturated(us, rate, 1000000);
        // Events whose length comes out the same are not reported as changed.
        if (samples != sound->sampleLength) {
          sound->sampleLength = samples;
          scope.EventChanged(sound);
        }
      }
    }
    scope.SetKeepOrder(false);
  }
  LengthChanged.Emit();
  TempoMapChanged.Emit();
}
