#pragma once
// Undoable changes of a track's options: the group and composite options
// (which exclude each other), the track of an effect chain that carries
// its fader or meters, the colour, the stickie note and the whole set of
// properties edited in the track properties dialog.

#include <cstdint>
#include <string>

#include "actions/edit_action.h"

class Track;

// The group and composite options exclude each other: the toggle turns
// the other option off first; undo gives the other option back.
class TrackKindOptionToggle : public EditAction {
 public:
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 protected:
  using Getter = bool (Track::*)() const noexcept;
  using Setter = void (Track::*)(LockToken&, bool);
  TrackKindOptionToggle(Track* track, Getter is, Setter set, Getter isOther, Setter setOther, const wchar_t* what);

 private:
  Track* track_;
  Getter is_;
  Setter set_;
  Setter setOther_;
  bool oldOther_;
};

class ToggleGroupTrackOptionAction : public TrackKindOptionToggle {
 public:
  explicit ToggleGroupTrackOptionAction(Track* track);
};

class ToggleCompositeTrackOptionAction : public TrackKindOptionToggle {
 public:
  explicit ToggleCompositeTrackOptionAction(Track* track);
};

// The fader switches with gain and pan.
struct FaderValues {
  bool gainEnabled = false;
  bool panEnabled = false;
  int gain = 0;
  int pan = 0;
};

// The track takes over the previous fader track's switches, gain and pan
// (without one: both switches on with its own values); the previous track
// is left with both switches off, gain 0 and pan 0.
class SetFaderTrackAction : public EditAction {
 public:
  SetFaderTrackAction(Track* track, Track* previous);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  Track* track_;
  Track* previous_;
  FaderValues old_;
  FaderValues new_;
  FaderValues previousOld_;
};

// The same for the peak and RMS meter flags (without a previous meter
// track: peak on, RMS off).
class SetMeterTrackAction : public EditAction {
 public:
  SetMeterTrackAction(Track* track, Track* previous);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  struct Meters {
    bool peak = false;
    bool rms = false;
  };
  Track* track_;
  Track* previous_;
  Meters old_;
  Meters new_;
  Meters previousOld_;
};

class SetTrackColorAction : public EditAction {
 public:
  SetTrackColorAction(Track* track, bool enabled, std::uint32_t colour);
  // A colour drag's later colours: the action takes the new colour and the
  // track shows it, so that the drag stays one step.
  void ReplaceColour(LockToken& token, std::uint32_t colour);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  Track* track_;
  bool oldEnabled_;
  std::uint32_t oldColour_;
  bool newEnabled_;
  std::uint32_t newColour_;
};

class EditTrackStickieNoteAction : public EditAction {
 public:
  EditTrackStickieNoteAction(Track* track, std::wstring text);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  Track* track_;
  std::wstring old_;
  std::wstring new_;
};

// The properties the dialog edits. The name is the name as shown, so a
// track that shows its device's name takes that text as its own.
struct TrackPropertySnapshot {
  std::wstring name;
  bool useDeviceName = false;
  bool groupTrack = false;
  bool compositeTrack = false;
  bool parameterTrack = false;
  int level = 0;
  bool colourEnabled = false;
  std::uint32_t colour = 0;
  bool transposeEnabled = false;
  int transpose = 0;
  bool randomTimingEnabled = false;
  int randomTiming = 0;
  bool randomVelocityEnabled = false;
  int randomVelocity = 0;
  bool gainEnabled = false;
  bool panEnabled = false;
  int gain = 0;
  int send = 0;
  int pan = 0;
  bool bounceEnabled = false;
  bool peakMeter = false;
  bool rmsMeter = false;
  bool realtimeBounce = false;
  bool unloadWhenBounced = false;

  static TrackPropertySnapshot Of(const Track& track);
  void ApplyTo(LockToken& token, Track& track) const;

  friend bool operator==(const TrackPropertySnapshot&, const TrackPropertySnapshot&) = default;
};

class EditTrackPropertiesAction : public EditAction {
 public:
  // Snapshot 0 from the track, 1 from the dialog's edited copy.
  EditTrackPropertiesAction(Track* track, const Track& edited);
  void Capture(const Track& edited);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  Track* track_;
  TrackPropertySnapshot snapshots_[2];
};
