#pragma once
// What the edit menu needs to know of the selected events of an object,
// gathered in one walk of its event list: how they are bundled and muted,
// their point shapes, notes and pitch classes, which of them the cursor
// lies in, the SysEx events that could become presets, the source events
// that could be cropped, cloned, merged or cross-faded, and the last
// selected event of each kind that has its own properties.

#include <cstdint>

#include "core/project_lock.h"

class Sequence;
struct Event;
struct ParamEvent;
struct SourceEvent;

struct EditSelectionSummary {
  std::int32_t bundleMembers = 0;
  bool bundleIdsDiffer = false;
  std::int32_t muted = 0;
  std::int32_t unmuted = 0;
  bool timingAdjusted = false;
  std::int32_t barPoints = 0;
  std::int32_t linePoints = 0;
  std::int32_t splinePoints = 0;
  std::int32_t notes = 0;
  std::int32_t pitchClasses = 0;
  // Notes and source events with the cursor strictly inside them.
  std::int32_t cursorInside = 0;
  std::int32_t sysExPresets = 0;
  std::int32_t stretched = 0;
  std::int32_t soundEvents = 0;
  // Source events that are the only user of their source and play only a
  // part of it; those whose source has other users, and of these the ones
  // that play a part.
  std::int32_t croppable = 0;
  std::int32_t shared = 0;
  std::int32_t sharedPartial = 0;
  // Selected source events of one kind on one track with no other event of
  // that track between them; notMergeable when any other event is selected.
  std::int32_t mergeRun = 0;
  bool notMergeable = false;
  // Two selected sound events on one track where the second starts inside
  // the first and ends at or after its end.
  bool overlapPair = false;
  const ParamEvent* lastParam = nullptr;
  const SourceEvent* lastSeq = nullptr;
  const SourceEvent* lastSound = nullptr;
};

// The summary of the object's selected events with the cursor at `cursor`
// (the object's time). Read under the shared lock.
EditSelectionSummary SummarizeSelection(LockToken& token, const Sequence& object, std::int64_t cursor);
