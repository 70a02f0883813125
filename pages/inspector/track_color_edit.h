#pragma once
// A colour picker's changes of a track's colour as undoable steps of the
// track's arrangement. A drag is one step: while nothing else entered the
// arrangement's history since its first change, the step takes each new
// colour in place; a cancelled drag undoes it.

#include <cstdint>

#include "core/project_lock.h"

class SetTrackColorAction;
class Track;

class TrackColorEdit {
 public:
  // A drag begins: its first change makes a new step.
  void BeginDrag() { pending_ = nullptr; }
  // Nothing when the track's colour is enabled and already the colour.
  // Outside a drag every change is a step of its own.
  void SetColor(LockToken& token, Track& track, std::uint32_t colour, bool dragging);
  // Sets the colour-enabled flag (the colour stays), as a step of its own.
  void SetEnabled(LockToken& token, Track& track, bool enabled);
  // Undoes the drag's step while it is still the last one; true when it did.
  bool CancelDrag(Track& track);
  bool HasPendingStep() const { return pending_ != nullptr; }

 private:
  SetTrackColorAction* pending_ = nullptr;  // owned by the history
  std::uint32_t historyStamp_ = 0;
};
