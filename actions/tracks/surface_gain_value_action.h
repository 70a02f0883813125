#pragma once
// Gain changes from a control surface's faders. One fader gesture, over one
// track or several, is one undo step: while the arrangement's history has
// not moved since the gesture pushed its action, further moves change that
// action and the tracks in place.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"

class Arrangement;
class Track;

class SurfaceGainValueAction : public EditAction {
 public:
  struct Entry {
    Track* track;
    int oldGain;
    int newGain;
  };

  SurfaceGainValueAction(Track* track, int gain);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  // The track's entry takes the new gain (a new entry for a new track).
  void Update(Track* track, int gain);
  const std::vector<Entry>& Entries() const noexcept { return entries_; }

 private:
  std::vector<Entry> entries_;
};

// The surface's side: remembers the action it pushed and the history's
// change counter after it.
class SurfaceGainGesture {
 public:
  // Moves the track's gain: within the running gesture in place, else as a
  // new action pushed on the track's arrangement.
  void Move(LockToken& token, Track& track, int gain);

 private:
  Arrangement* arrangement_ = nullptr;
  SurfaceGainValueAction* action_ = nullptr;
  std::uint32_t counter_ = 0;
};
