/*
 * Runs every track edit through a captureless lambda held as a plain function pointer, so the two
 * base classes do all the redo and undo work and a concrete class is only a constructor. Value
 * steps read the old value from the track while being constructed, so a step has to be built
 * before the track changes. Switch steps keep no value: they read the current properties and
 * invert one flag. Both kinds hold a raw track pointer and dereference it on every step, so the
 * track must still exist whenever a step runs.
 */
#include "actions/tracks/track_value_actions.h"

#include <string>

#include "actions/tracks/track_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/tracks/track.h"

TrackValueAction::TrackValueAction(Track* track, int oldValue, int newValue, Apply apply, std::uint32_t name)
    : track_(track), old_(oldValue), new_(newValue), apply_(apply) {
  SetName(GetText(name));
}

// Writes an absolute value rather than a difference, so the outcome does not depend on what the
// track held before.
bool TrackValueAction::DoRedo(LockToken& token, Sequence&) {
  apply_(token, *track_, new_);
  return true;
}

bool TrackValueAction::DoUndo(LockToken& token, Sequence&) {
  apply_(token, *track_, old_);
  return true;
}

// Only the new value is overwritten. A drag from 10 through 15 to 20 therefore still undoes to 10
// in one step, and a redo gives 20.
void TrackValueAction::ReplaceNewValue(LockToken& token, int value) {
  new_ = value;
  apply_(token, *track_, value);
}

// The lambda reads the enabled switch each time it runs, not at construction, so undo restores the
// semitones without reverting a switch that was flipped in the meantime.
SetTransposeValueAction::SetTransposeValueAction(Track* track, int semitones)
    : TrackValueAction(
          track, track->Properties().transpose, semitones,
          [](LockToken& token, Track& t, int v) { t.SetTranspose(token, t.Properties().transposeEnabled, v); },
          text_id::edit_SetTransposeValue) {}

SetRandomNoteTimingValueAction::SetRandomNoteTimingValueAction(Track* track, int milliseconds)
    : TrackValueAction(
          track, track->Properties().randomTiming, milliseconds,
          [](LockToken& token, Track& t, int v) { t.SetRandomTiming(token, t.Properties().randomTimingEnabled, v); },
          text_id::edit_SetRandomNoteTimingValue) {}

SetRandomNoteVelocityValueAction::SetRandomNoteVelocityValueAction(Track* track, int percent)
    : TrackValueAction(
          track, track->Properties().randomVelocity, percent,
          [](LockToken& token, Track& t, int v) {
            t.SetRandomVelocity(token, t.Properties().randomVelocityEnabled, v);
          },
          text_id::edit_SetRandomNoteVelocityValue) {}

SetGainValueAction::SetGainValueAction(Track* track, int gain)
    : TrackValueAction(
          track, track->GetGain(), gain, [](LockToken& token, Track& t, int v) { t.SetGain(token, v); },
          text_id::edit_SetGainValue) {}

SetSendValueAction::SetSendValueAction(Track* track, int send)
    : TrackValueAction(
          track, track->GetSend(), send, [](LockToken& token, Track& t, int v) { t.SetSend(token, v); },
          text_id::edit_SetSendValue) {}

SetPanValueAction::SetPanValueAction(Track* track, int pan)
    : TrackValueAction(
          track, track->GetPan(), pan, [](LockToken& token, Track& t, int v) { t.SetPan(token, v); },
          text_id::edit_SetPanValue) {}

// --- Switches ----------------------------------------------------------------------

TrackSwitchAction::TrackSwitchAction(Track* track, Invert invert, bool isOn, const wchar_t* what)
    : track_(track), invert_(invert) {
  // isOn is the state before the step runs. The name is fixed here and stays the same for undo and
  // redo.
  SetName(SwitchActionName(isOn, what));
}

TrackSwitchAction::TrackSwitchAction(Track* track, Invert invert, const std::wstring& name)
    : track_(track), invert_(invert) {
  SetName(name);
}

// Undo calls this too, which works only while the stored function is its own inverse: off becomes
// on, then off again. It inverts whatever the track holds at that moment, so steps have to be
// undone in reverse order.
bool TrackSwitchAction::DoRedo(LockToken& token, Sequence&) {
  invert_(token, *track_);
  return true;
}

ToggleGainControlAction::ToggleGainControlAction(Track* track)
    : TrackSwitchAction(
          track,
          [](LockToken& token, Track& t) {
            // The setter takes both switches and all three values together, so the ones not being
            // toggled are passed back as they are now. Because they are read here and not stored,
            // a gain or pan changed since construction survives.
            const TrackProperties& p = t.Properties();
            t.SetFaderControls(token, !p.gainEnabled, p.panEnabled, p.gain, p.send, p.pan);
          },
          track->Properties().gainEnabled, L"gain control") {}

TogglePanControlAction::TogglePanControlAction(Track* track)
    : TrackSwitchAction(
          track,
          [](LockToken& token, Track& t) {
            const TrackProperties& p = t.Properties();
            t.SetFaderControls(token, p.gainEnabled, !p.panEnabled, p.gain, p.send, p.pan);
          },
          track->Properties().panEnabled, L"pan control") {}

TogglePeakMeterAction::TogglePeakMeterAction(Track* track)
    : TrackSwitchAction(
          track,
          [](LockToken& token, Track& t) { t.SetMeters(token, !t.Properties().peakMeter, t.Properties().rmsMeter); },
          track->Properties().peakMeter, L"peak meter") {}

ToggleRmsMeterAction::ToggleRmsMeterAction(Track* track)
    : TrackSwitchAction(
          track,
          [](LockToken& token, Track& t) { t.SetMeters(token, t.Properties().peakMeter, !t.Properties().rmsMeter); },
          track->Properties().rmsMeter, L"RMS meter") {}
