/*
 * Constructors read the values an undo will need and the later DoRedo and DoUndo write them
 * through the track's setters, so an action must be constructed before the track changes. The
 * fader, meter, colour, note and property actions replay stored values; the kind toggle inverts
 * the live flag instead and stores only the state of the other option. Fader and meter actions
 * write two tracks per step, handing the previous track's values to the new one. Track pointers
 * are kept raw, so a track has to stay alive as long as an action on it can run.
 */
#include "actions/tracks/track_option_actions.h"

#include "actions/tracks/track_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/tracks/track.h"

namespace {

FaderValues FaderOf(const Track& t) {
  const TrackProperties& p = t.Properties();
  return {p.gainEnabled, p.panEnabled, p.gain, p.pan};
}

// SetFaderControls writes all its values at once and FaderValues holds no send, so the track's
// current send is passed back to leave it unchanged.
void ApplyFader(LockToken& token, Track& t, const FaderValues& v) {
  t.SetFaderControls(token, v.gainEnabled, v.panEnabled, v.gain, t.GetSend(), v.pan);
}

}  // namespace

// --- Group and composite options ------------------------------------------------

TrackKindOptionToggle::TrackKindOptionToggle(Track* track, Getter is, Setter set, Getter isOther, Setter setOther,
                                             const wchar_t* what)
    : track_(track), is_(is), set_(set), setOther_(setOther), oldOther_((track->*isOther)()) {
  // The name is built from the option's state before the toggle, which is why it is set here and
  // not in DoRedo.
  SetName(SwitchActionName((track->*is)(), what));
}

bool TrackKindOptionToggle::DoRedo(LockToken& token, Sequence&) {
  (track_->*setOther_)(token, false);
  (track_->*set_)(token, !(track_->*is_)());
  return true;
}

// Reverse order of DoRedo: the toggled option goes back before the other one returns, so the two
// do not overlap. Example for the group toggle on a composite track: redo gives composite off,
// group on; undo gives group off, then composite on from oldOther_.
bool TrackKindOptionToggle::DoUndo(LockToken& token, Sequence&) {
  (track_->*set_)(token, !(track_->*is_)());
  (track_->*setOther_)(token, oldOther_);
  return true;
}

ToggleGroupTrackOptionAction::ToggleGroupTrackOptionAction(Track* track)
    : TrackKindOptionToggle(track, &Track::IsGroupTrack, &Track::SetGroupTrack, &Track::IsCompositeTrack,
                            &Track::SetCompositeTrack, L"group track option") {}

ToggleCompositeTrackOptionAction::ToggleCompositeTrackOptionAction(Track* track)
    : TrackKindOptionToggle(track, &Track::IsCompositeTrack, &Track::SetCompositeTrack, &Track::IsGroupTrack,
                            &Track::SetGroupTrack, L"composite track option") {}

// --- Fader and meter track --------------------------------------------------------

SetFaderTrackAction::SetFaderTrackAction(Track* track, Track* previous)
    : track_(track), previous_(previous), old_(FaderOf(*track)) {
  SetName(L"Set fader track");
  if (previous != nullptr) {
    // Taken before either track is written, since DoRedo clears the previous track and these are
    // then the only copy of its values.
    previousOld_ = FaderOf(*previous);
    new_ = previousOld_;
  } else {
    new_ = {true, true, old_.gain, old_.pan};
  }
}

bool SetFaderTrackAction::DoRedo(LockToken& token, Sequence&) {
  ApplyFader(token, *track_, new_);
  // The empty braces are a default FaderValues. With a previous track at gain 5, pan 2, redo
  // leaves 5 and 2 on the new track and 0 and 0 here. The previous track must be a different one,
  // or this write would wipe the values just applied.
  if (previous_ != nullptr) ApplyFader(token, *previous_, {});
  return true;
}

bool SetFaderTrackAction::DoUndo(LockToken& token, Sequence&) {
  ApplyFader(token, *track_, old_);
  if (previous_ != nullptr) ApplyFader(token, *previous_, previousOld_);
  return true;
}

SetMeterTrackAction::SetMeterTrackAction(Track* track, Track* previous)
    : track_(track),
      previous_(previous),
      old_{track->Properties().peakMeter, track->Properties().rmsMeter},
      new_{true, false} {
  SetName(L"Set meter track");
  // Without a previous track new_ keeps the peak on, RMS off of the initialiser list; with one,
  // its flags are carried over as they are.
  if (previous != nullptr) {
    previousOld_ = {previous->Properties().peakMeter, previous->Properties().rmsMeter};
    new_ = previousOld_;
  }
}

bool SetMeterTrackAction::DoRedo(LockToken& token, Sequence&) {
  track_->SetMeters(token, new_.peak, new_.rms);
  if (previous_ != nullptr) previous_->SetMeters(token, false, false);
  return true;
}

bool SetMeterTrackAction::DoUndo(LockToken& token, Sequence&) {
  track_->SetMeters(token, old_.peak, old_.rms);
  if (previous_ != nullptr) previous_->SetMeters(token, previousOld_.peak, previousOld_.rms);
  return true;
}

// --- Colour and note ----------------------------------------------------------------

SetTrackColorAction::SetTrackColorAction(Track* track, bool enabled, std::uint32_t colour)
    : track_(track),
      oldEnabled_(track->Properties().colourEnabled),
      oldColour_(track->Properties().colour),
      newEnabled_(enabled),
      newColour_(colour) {
  SetName(GetText(text_id::edit_SetTrackColor));
}

bool SetTrackColorAction::DoRedo(LockToken& token, Sequence&) {
  track_->SetColor(token, newEnabled_, newColour_);
  return true;
}

// Only the redo colour changes. oldColour_ stays as the constructor read it, so a drag through
// three colours still undoes to the colour before the drag.
void SetTrackColorAction::ReplaceColour(LockToken& token, std::uint32_t colour) {
  newColour_ = colour;
  track_->SetColor(token, newEnabled_, newColour_);
}

bool SetTrackColorAction::DoUndo(LockToken& token, Sequence&) {
  track_->SetColor(token, oldEnabled_, oldColour_);
  return true;
}

EditTrackStickieNoteAction::EditTrackStickieNoteAction(Track* track, std::wstring text)
    : track_(track), old_(track->Properties().note), new_(std::move(text)) {
  SetName(GetText(text_id::edit_EditTrackStickieNote));
}

bool EditTrackStickieNoteAction::DoRedo(LockToken& token, Sequence&) {
  track_->SetNote(token, new_);
  return true;
}

bool EditTrackStickieNoteAction::DoUndo(LockToken& token, Sequence&) {
  track_->SetNote(token, old_);
  return true;
}

// --- Properties dialog -----------------------------------------------------------------

TrackPropertySnapshot TrackPropertySnapshot::Of(const Track& track) {
  const TrackProperties& p = track.Properties();
  TrackPropertySnapshot s;
  // The stored own name: a track that shows its device's name keeps its own
  // name underneath, and both steps must give that back.
  s.name = track.GetName();
  s.useDeviceName = p.useDeviceName;
  s.groupTrack = p.groupTrack;
  s.compositeTrack = p.compositeTrack;
  s.parameterTrack = p.parameterTrack;
  s.level = p.level;
  s.colourEnabled = p.colourEnabled;
  s.colour = p.colour;
  s.transposeEnabled = p.transposeEnabled;
  s.transpose = p.transpose;
  s.randomTimingEnabled = p.randomTimingEnabled;
  s.randomTiming = p.randomTiming;
  s.randomVelocityEnabled = p.randomVelocityEnabled;
  s.randomVelocity = p.randomVelocity;
  s.gainEnabled = p.gainEnabled;
  s.panEnabled = p.panEnabled;
  s.gain = p.gain;
  s.send = p.send;
  s.pan = p.pan;
  s.bounceEnabled = track.IsBounceEnabled();
  s.peakMeter = p.peakMeter;
  s.rmsMeter = p.rmsMeter;
  s.realtimeBounce = p.realtimeBounce;
  s.unloadWhenBounced = p.unloadWhenBounced;
  return s;
}

// Shared by redo and undo, and it writes every field whether changed or not. A new property needs
// a field in the struct, a read in Of and a write here; leave one out and undo no longer restores
// it.
void TrackPropertySnapshot::ApplyTo(LockToken& token, Track& t) const {
  t.SetName(token, name);
  t.SetUseDeviceName(token, useDeviceName);
  t.SetGroupTrack(token, groupTrack);
  t.SetCompositeTrack(token, compositeTrack);
  t.SetParameterTrack(token, parameterTrack);
  t.SetLevel(token, level);
  t.SetColor(token, colourEnabled, colour);
  t.SetTranspose(token, transposeEnabled, transpose);
  t.SetRandomTiming(token, randomTimingEnabled, randomTiming);
  t.SetRandomVelocity(token, randomVelocityEnabled, randomVelocity);
  t.SetFaderControls(token, gainEnabled, panEnabled, gain, send, pan);
  t.SetBounceEnabled(token, bounceEnabled);
  t.SetMeters(token, peakMeter, rmsMeter);
  t.SetRealtimeBounce(token, realtimeBounce);
  t.SetUnloadWhenBounced(token, unloadWhenBounced);
}

EditTrackPropertiesAction::EditTrackPropertiesAction(Track* track, const Track& edited) : track_(track) {
  SetName(GetText(text_id::edit_EditTrackProperties));
  Capture(edited);
}

// Slot 0 is the track as it is at this moment, so a repeated call has to come before DoRedo.
// Called after it, both slots would hold the edited values and undo would change nothing.
void EditTrackPropertiesAction::Capture(const Track& edited) {
  snapshots_[0] = TrackPropertySnapshot::Of(*track_);
  snapshots_[1] = TrackPropertySnapshot::Of(edited);
}

bool EditTrackPropertiesAction::DoRedo(LockToken& token, Sequence&) {
  snapshots_[1].ApplyTo(token, *track_);
  return true;
}

bool EditTrackPropertiesAction::DoUndo(LockToken& token, Sequence&) {
  snapshots_[0].ApplyTo(token, *track_);
  return true;
}
