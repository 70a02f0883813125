#pragma once
// The part of a track that the event-list code keeps in step: the track's
// own list of its Param, SysEx, Seq and Sound events, its two change stamps
// with their signals, and the derived states that decide how its events
// count (end position, current-event choice). The track class derives from
// it.

#include <cstdint>

#include "model/events/event.h"
#include "core/signals/signal.h"

class TrackEventList {
 public:
  TrackEventList() = default;
  virtual ~TrackEventList() = default;
  TrackEventList(const TrackEventList&) = delete;
  TrackEventList& operator=(const TrackEventList&) = delete;

  TrackEvents events;
  std::uint32_t eventListStamp = 0;
  std::uint32_t eventContentStamp = 0;
  Signal EventListChanged;
  Signal EventContentChanged;

  bool bounceEnabled = false;
  bool laneHidden = false;
  bool hidden = false;
  bool silent = false;
  std::int32_t displayIndex = 0;
  std::int32_t trackIndex = 0;

  // Emits EventListChanged (EventContentChanged) once per edit scope.
  void NoteListChanged(std::uint32_t globalStamp);
  void NoteContentChanged(std::uint32_t globalStamp);
};
