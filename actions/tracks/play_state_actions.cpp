/*
 * Flips one play state of a track and, in the exclusive forms, switches the same state off on the
 * other tracks that have it. The constructors fix the target value and the list of other tracks,
 * so redo and undo work from that record and do not search again. Solo, automatic solo and mute
 * share one class, steered by a member pointer to the field and another to its setter. Record arm
 * has its own redo and undo, with no second state to restore.
 */
#include "actions/tracks/play_state_actions.h"

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"

namespace {

SoloStates StatesOf(const Track& track) {
  const TrackProperties& p = track.Properties();
  return {p.solo, p.automaticSolo, p.mute};
}

// The result is in list order without the track itself, and empty when the track is in no
// arrangement.
template <class Pick>
std::vector<Track*> OtherTracks(const Track& track, Pick pick) {
  std::vector<Track*> others;
  const Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return others;
  for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
    if (t != &track && pick(*t)) others.push_back(t);
  return others;
}

// Takes and ordinary tracks form separate solo groups, so an exclusive solo in one leaves the
// other alone. For a take, the climb passes through parents that are takes themselves and stops at
// the first that is not; without one, no other track is cleared.
std::vector<Track*> OtherSoloedTracks(const Track& track) {
  if (!track.IsTake()) {
    return OtherTracks(track, [](const Track& t) { return t.Properties().solo && !t.IsTake(); });
  }
  // The outermost composite around the take.
  const Track* composite = track.GetParent();
  while (composite != nullptr && composite->IsTake()) composite = composite->GetParent();
  std::vector<Track*> others;
  if (composite == nullptr) return others;
  for (Track* t = Track::NextInTree(composite, composite); t != nullptr; t = Track::NextInTree(composite, t))
    if (t != &track && t->Properties().solo && t->IsTake()) others.push_back(t);
  return others;
}

}  // namespace

SoloStateToggle::SoloStateToggle(Track* track, Field field, Setter setter, std::uint32_t name)
    : track_(track), field_(field), setter_(setter), on_(!(track->Properties().*field)), old_(StatesOf(*track)) {
  SetName(GetText(name));
}

// The others are cleared whichever way the track itself goes, so an exclusive toggle that turns
// solo off also turns it off on them.
bool SoloStateToggle::DoRedo(LockToken& token, Sequence&) {
  (track_->*setter_)(token, on_);
  for (Track* t : others_)
    if (t->Properties().*field_) (t->*setter_)(token, false);
  return true;
}

// Soloing a muted track records old_ as {false, false, true}, and redo loses the mute through the
// solo setter. Undo sets solo to false first, then mute to true. The toggled field is skipped in
// the restore because !on_ has already put it back.
bool SoloStateToggle::DoUndo(LockToken& token, Sequence&) {
  (track_->*setter_)(token, !on_);
  // The states exclude each other: at most one of the other two was on.
  const SoloStates& s = old_;
  if (field_ != &TrackProperties::solo && s.solo) track_->SetSolo(token, true);
  if (field_ != &TrackProperties::automaticSolo && s.automaticSolo) track_->SetAutomaticSolo(token, true);
  if (field_ != &TrackProperties::mute && s.mute) track_->SetMute(token, true);
  // Setting the state on another track clears its other two.
  for (Track* t : others_)
    if (!(t->Properties().*field_)) (t->*setter_)(token, true);
  return true;
}

ToggleTrackSoloAction::ToggleTrackSoloAction(LockToken& token, Track* track, bool exclusive)
    : SoloStateToggle(track, &TrackProperties::solo, &Track::SetSolo, text_id::edit_ToggleTrackSolo) {
  if (exclusive) others_ = OtherSoloedTracks(*track);
}

ToggleTrackAutomaticSoloAction::ToggleTrackAutomaticSoloAction(Track* track)
    : SoloStateToggle(track, &TrackProperties::automaticSolo, &Track::SetAutomaticSolo,
                      text_id::edit_ToggleTrackAutomaticSolo) {}

ToggleTrackMuteAction::ToggleTrackMuteAction(LockToken& token, Track* track, bool exclusive)
    : SoloStateToggle(track, &TrackProperties::mute, &Track::SetMute, text_id::edit_ToggleTrackMute) {
  if (exclusive) others_ = OtherTracks(*track, [](const Track& t) { return t.Properties().mute; });
}

// --- Record arm ------------------------------------------------------------------

ToggleTrackRecordArmAction::ToggleTrackRecordArmAction(LockToken& token, Track* track, bool exclusive)
    : track_(track), on_(!track->Properties().recordArm) {
  SetName(GetText(text_id::edit_ToggleTrackRecordArm));
  if (exclusive) others_ = OtherTracks(*track, [](const Track& t) { return t.Properties().recordArm; });
}

bool ToggleTrackRecordArmAction::DoRedo(LockToken& token, Sequence&) {
  track_->SetRecordArm(token, on_);
  for (Track* t : others_) t->SetRecordArm(token, false);
  return true;
}

// The list holds only tracks that were armed at construction, so arming each of them restores the
// earlier state.
bool ToggleTrackRecordArmAction::DoUndo(LockToken& token, Sequence&) {
  track_->SetRecordArm(token, !on_);
  for (Track* t : others_) t->SetRecordArm(token, true);
  return true;
}

// --- Bypass ----------------------------------------------------------------------

ToggleInputMapBypassAction::ToggleInputMapBypassAction(Track* track)
    : TrackSwitchAction(
          track, [](LockToken& token, Track& t) { t.SetInputMapBypass(token, !t.Properties().inputMapBypass); },
          GetText(text_id::edit_ToggleInputMapBypass)) {}

// The lambda reads the switch each time it runs, so a second run reverses the first.
ToggleDeviceMapBypassAction::ToggleDeviceMapBypassAction(Track* track)
    : TrackSwitchAction(
          track, [](LockToken& token, Track& t) { t.SetDeviceMapBypass(token, !t.Properties().deviceMapBypass); },
          GetText(text_id::edit_ToggleDeviceMapBypass)) {}
