/*
 * Walks an object's events once and counts what the Edit menu needs to know of the selected ones.
 * SummarizeSelection drives the walk and fills one summary, which the helpers add to by reference.
 * Each event, selected or not, first passes through MergeRun, because unselected events can break
 * a run; the rest looks at selected events alone. Source events go on to CountSource, which uses
 * IsPartial to sort them into croppable and shared. Overlapping sounds need pairs of events, so
 * they are looked for in a second pass afterwards.
 */
#include "regions/toolbar/edit_selection_summary.h"

#include <bitset>

#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/device_object_casts.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "model/timeline/position_conversion.h"
#include "model/tracks/track.h"

namespace {

bool Inside(const Event& event, std::int64_t cursor) {
  return event.position < cursor && cursor < event.position + event.length;
}

// Whether the device that plays a SysEx event's track takes MIDI and has a
// definition to keep presets in; the nearest track up the hierarchy with a
// mapping decides.
bool CanBecomePreset(const Event& event) {
  for (const Track* track = dynamic_cast<const Track*>(event.GetTrack()); track != nullptr;
       track = track->GetParent()) {
    // The first mapping found ends the search even when its answer is no; parents above it are not
    // asked.
    if (const DeviceMap* map = AsDeviceMap(track->GetDeviceMap()))
      return map->HasMidiOutput() && map->GetDeviceDefinition() != nullptr;
  }
  return false;
}

// Whether a source event plays less than its whole source. Outside an
// arrangement a sequence event is never partial.
bool IsPartial(LockToken& token, const Sequence& object, const SourceEvent& event, const DatabaseObject& source,
               bool& counts) {
  counts = true;
  if (event.sourceOffset != 0) return true;
  if (event.IsSound()) {
    const auto* sound = dynamic_cast<const Sound*>(&source);
    return sound != nullptr && event.sourceOffset + static_cast<const SoundEvent&>(event).sampleLength <
                                   sound->GetLength();
  }
  const auto* sequence = dynamic_cast<const Sequence*>(&source);
  // Such an event is not merely treated as whole: clearing counts makes CountSource leave it out
  // of the shared number too.
  if (dynamic_cast<const Arrangement*>(&object) == nullptr || sequence == nullptr) {
    counts = false;
    return false;
  }
  return SourcePositionOfEvent(token, object, event.position + event.length, event) < sequence->GetEndPosition();
}

// A sequence with several users counts as shared, never as croppable; a partly played source that
// is not a Sequence goes to croppable. For a sequence with three users played in part, shared and
// sharedPartial both rise and croppable stays.
void CountSource(LockToken& token, const Sequence& object, const SourceEvent& event, const DatabaseObject& source,
                 EditSelectionSummary& s) {
  bool counts = false;
  const bool partial = IsPartial(token, object, event, source, counts);
  if (!counts) return;
  const auto* played = dynamic_cast<const Sequence*>(&source);
  if (played != nullptr && played->GetSourceUserCount() > 1) {
    ++s.shared;
    if (partial) ++s.sharedPartial;
  } else if (partial) {
    ++s.croppable;
  }
}

// The run of mergeable source events: started by the first selected one,
// continued by selected events of its kind on its track, broken by any
// other event of that track.
class MergeRun {
 public:
  void Visit(const Event& event, EditSelectionSummary& s) {
    if (!started_) {
      if (event.IsSelected() && event.IsSource() && event.GetSource() != nullptr) {
        started_ = true;
        kind_ = event.kind;
        track_ = event.GetTrack();
        sourceKind_ = SourceKind(event);
        s.mergeRun = 1;
      }
      return;
    }
    if (!event.IsSelected()) {
      // The gap is never closed again: with A and C selected and B between them on the same track,
      // mergeRun stays 1 and C sets notMergeable. An unselected event after the last selected one
      // does no harm.
      if (event.HasTrack() && event.GetTrack() == track_) gap_ = true;
      return;
    }
    if (event.kind == kind_ && event.GetTrack() == track_ && !gap_) {
      ++s.mergeRun;
      if (SourceKind(event) != sourceKind_) s.notMergeable = true;
    } else {
      s.notMergeable = true;
    }
  }

 private:
  static int SourceKind(const Event& event) {
    // Sources that are not sequences share -1, so they compare as equal kinds.
    const auto* source = dynamic_cast<const Sequence*>(event.GetSource());
    return source != nullptr ? static_cast<int>(source->GetKind()) : -1;
  }

  bool started_ = false;
  bool gap_ = false;
  std::uint8_t kind_ = 0;
  const TrackEventList* track_ = nullptr;
  int sourceKind_ = 0;
};

bool HasOverlapPair(const Sequence& object) {
  for (const Event* a = object.FirstEvent(); a != nullptr; a = object.NextEvent(a)) {
    if (!a->IsSound() || !a->IsSelected() || a->GetTrack() == nullptr) continue;
    const TrackEvents& list = a->GetTrack()->events;
    const std::int64_t end = a->position + a->length;
    // The inner walk stays on a's track and starts after a, so each pair is tested once. With a
    // from 0 to 100, a b from 60 to 140 qualifies; one from 60 to 90 ends too early, and one
    // starting at 100 only touches.
    for (const Event* b = list.Next(a); b != nullptr; b = list.Next(b))
      if (b->IsSound() && b->IsSelected() && a->position <= b->position && b->position < end &&
          b->position + b->length >= end)
        return true;
  }
  return false;
}

}  // namespace

EditSelectionSummary SummarizeSelection(LockToken& token, const Sequence& object, std::int64_t cursor) {
  EditSelectionSummary s;
  std::int32_t firstBundle = 0;
  std::bitset<12> pitches;
  MergeRun run;
  for (const Event* event = object.FirstEvent(); event != nullptr; event = object.NextEvent(event)) {
    run.Visit(*event, s);
    if (!event->IsSelected()) continue;
    const EventKind kind = event->Kind();
    if (event->bundle != 0) {
      ++s.bundleMembers;
      // Zero means unbundled, so it can also stand for no bundle seen yet. Bundles 4, 4 and 7 give
      // three members and differing ids.
      if (firstBundle == 0) firstBundle = event->bundle;
      else if (event->bundle != firstBundle) s.bundleIdsDiffer = true;
    }
    // Muted counts events of every kind, unmuted just the listed ones: a point that is not muted
    // enters neither.
    if (event->IsMuted()) ++s.muted;
    else if (kind == EventKind::Param || kind == EventKind::SysEx || event->IsNote() || event->IsSource())
      ++s.unmuted;
    if (event->positionAdjust != 0 || (event->IsRanged() && event->lengthAdjust != 0)) s.timingAdjusted = true;
    switch (kind) {
      case EventKind::Point:
        switch (event->flags & event_flags::kPointShapeMask) {
          case 0: ++s.barPoints; break;
          case 1: ++s.linePoints; break;
          default: ++s.splinePoints; break;
        }
        break;
      case EventKind::Note:
        ++s.notes;
        // Octaves fold together: notes 60, 72 and 64 set two bits, so pitchClasses becomes 2.
        pitches.set(static_cast<const NoteEvent*>(event)->note % 12);
        if (Inside(*event, cursor)) ++s.cursorInside;
        break;
      case EventKind::Param: s.lastParam = static_cast<const ParamEvent*>(event); break;
      case EventKind::SysEx:
        if (CanBecomePreset(*event)) ++s.sysExPresets;
        break;
      case EventKind::Seq:
      case EventKind::Sound: {
        const auto& source = static_cast<const SourceEvent&>(*event);
        if (event->flags & event_flags::kStretched) ++s.stretched;
        if (Inside(*event, cursor)) ++s.cursorInside;
        const DatabaseObject* played = source.GetSource();
        // Without a source the event may already have counted as stretched or under the cursor,
        // but it does not count as a sound, a last event or a crop candidate.
        if (played == nullptr) break;
        if (event->IsSound()) {
          ++s.soundEvents;
          s.lastSound = &source;
        } else {
          s.lastSeq = &source;
        }
        CountSource(token, object, source, *played, s);
        break;
      }
      default: break;
    }
  }
  s.pitchClasses = static_cast<std::int32_t>(pitches.count());
  if (s.soundEvents >= 2) s.overlapPair = HasOverlapPair(object);
  return s;
}
