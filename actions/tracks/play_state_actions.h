#pragma once
// Undoable toggles of a track's play states: solo, automatic solo, mute,
// record arm and the two bypass switches. The exclusive forms also switch
// the state off on the other tracks that have it and back on when undone.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/tracks/track_value_actions.h"
#include "model/tracks/track.h"


// The fields of the three solo states, the track's before the toggle.
struct SoloStates {
  bool solo = false;
  bool automaticSolo = false;
  bool mute = false;
};

// Solo, automatic solo and mute exclude each other through their setters.
// A toggle of one sets it on the track and, in the exclusive forms, clears
// it on the other tracks that have it; undo restores the track's three
// states and sets the state on those tracks again.
class SoloStateToggle : public EditAction {
 public:
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 protected:
  using Field = bool TrackProperties::*;
  using Setter = void (Track::*)(LockToken&, bool);
  SoloStateToggle(Track* track, Field field, Setter setter, std::uint32_t name);

  Track* track_;
  Field field_;
  Setter setter_;
  bool on_;
  SoloStates old_;
  std::vector<Track*> others_;
};

class ToggleTrackSoloAction : public SoloStateToggle {
 public:
  // Exclusive solo is among the takes of the outermost composite when the
  // track is inside one, else among the tracks outside composites.
  ToggleTrackSoloAction(LockToken& token, Track* track, bool exclusive);
};

class ToggleTrackAutomaticSoloAction : public SoloStateToggle {
 public:
  explicit ToggleTrackAutomaticSoloAction(Track* track);
};

class ToggleTrackMuteAction : public SoloStateToggle {
 public:
  ToggleTrackMuteAction(LockToken& token, Track* track, bool exclusive);
};

class ToggleTrackRecordArmAction : public EditAction {
 public:
  ToggleTrackRecordArmAction(LockToken& token, Track* track, bool exclusive);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  Track* track_;
  bool on_;
  std::vector<Track*> others_;
};

// Bypass switches: each toggle inverts its switch, undo inverts it back.
class ToggleInputMapBypassAction : public TrackSwitchAction {
 public:
  explicit ToggleInputMapBypassAction(Track* track);
};

class ToggleDeviceMapBypassAction : public TrackSwitchAction {
 public:
  explicit ToggleDeviceMapBypassAction(Track* track);
};

// The track a solo, bypass or similar command acts on: from the given track
// down its effect chain while the track does not carry the state.
template <class Carries>
Track* FindTrackCarrying(Track* track, Carries carries) {
  while (track != nullptr && !carries(*track) && track->GetChainChild() != nullptr) track = track->GetChainChild();
  return track;
}
