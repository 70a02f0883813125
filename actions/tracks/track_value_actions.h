#pragma once
// Undoable changes of one value of a track (transpose, randomisation,
// gain, send, pan) and the self-inverse switches of its fader and meters.
// The track's setters clamp the values, mark the arrangement modified and
// notify.

#include <cstdint>
#include <string>

#include "actions/edit_action.h"

class Track;

// An old and a new value applied through one setter.
class TrackValueAction : public EditAction {
 public:
  using Apply = void (*)(LockToken& token, Track& track, int value);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;
  // A drag still running: the performed step takes a new value at once,
  // without another history entry.
  void ReplaceNewValue(LockToken& token, int value);

 protected:
  TrackValueAction(Track* track, int oldValue, int newValue, Apply apply, std::uint32_t name);

 private:
  Track* track_;
  int old_;
  int new_;
  Apply apply_;
};

// Transpose and randomisation keep the track's enabled switch as it is.
class SetTransposeValueAction : public TrackValueAction {
 public:
  SetTransposeValueAction(Track* track, int semitones);
};
class SetRandomNoteTimingValueAction : public TrackValueAction {
 public:
  SetRandomNoteTimingValueAction(Track* track, int milliseconds);
};
class SetRandomNoteVelocityValueAction : public TrackValueAction {
 public:
  SetRandomNoteVelocityValueAction(Track* track, int percent);
};
class SetGainValueAction : public TrackValueAction {
 public:
  SetGainValueAction(Track* track, int gain);
};
class SetSendValueAction : public TrackValueAction {
 public:
  SetSendValueAction(Track* track, int send);
};
class SetPanValueAction : public TrackValueAction {
 public:
  SetPanValueAction(Track* track, int pan);
};

// A switch inverted on redo and inverted back on undo; the name says what
// the first step does.
class TrackSwitchAction : public EditAction {
 public:
  using Invert = void (*)(LockToken& token, Track& track);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override { return DoRedo(token, owner); }

 protected:
  TrackSwitchAction(Track* track, Invert invert, bool isOn, const wchar_t* what);
  TrackSwitchAction(Track* track, Invert invert, const std::wstring& name);

 private:
  Track* track_;
  Invert invert_;
};

class ToggleGainControlAction : public TrackSwitchAction {
 public:
  explicit ToggleGainControlAction(Track* track);
};
class TogglePanControlAction : public TrackSwitchAction {
 public:
  explicit TogglePanControlAction(Track* track);
};
class TogglePeakMeterAction : public TrackSwitchAction {
 public:
  explicit TogglePeakMeterAction(Track* track);
};
class ToggleRmsMeterAction : public TrackSwitchAction {
 public:
  explicit ToggleRmsMeterAction(Track* track);
};
