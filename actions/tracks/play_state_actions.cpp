#include "actions/tracks/play_state_actions.h"

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"

namespace {

SoloStates StatesOf(const Track& track) {
  const TrackProperties& p = track.Properties();
  return {p.solo, p.automaticSolo, p.mute};
}

template <class Pick>
std::vector<Track*> OtherTracks(const Track& track, Pick pick) {
  std::vector<Track*> others;
  const Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return others;
  for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
    if (t != &track && pick(*t)) others.push_back(t);
  return others;
}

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

// Puts the recorded solo states back (they exclude each other, so at most
// one is set).
void RestoreSoloStates(LockToken& token, Track& track, const SoloStates& s) {
  if (s.automaticSolo) track.SetAutomaticSolo(token, true);
  if (s.mute) track.SetMute(token, true);
  if (s.solo) track.SetSolo(token, true);
}

}  // namespace

// --- Solo ----------------------------------------------------------------------

ToggleTrackSoloAction::ToggleTrackSoloAction(LockToken& token, Track* track, bool exclusive)
    : track_(track), on_(!track->Properties().solo), old_(StatesOf(*track)) {
  SetName(GetText(text_id::edit_ToggleTrackSolo));
  if (exclusive) others_ = OtherSoloedTracks(*track);
}

bool ToggleTrackSoloAction::DoRedo(LockToken& token, Sequence&) {
  track_->SetSolo(token, on_);
  for (Track* t : others_)
    if (t->Properties().solo) t->SetSolo(token, false);
  return true;
}

bool ToggleTrackSoloAction::DoUndo(LockToken& token, Sequence&) {
  track_->SetSolo(token, !on_);
  RestoreSoloStates(token, *track_, {false, old_.automaticSolo, old_.mute});
  // Setting solo clears the other track's mute and automatic solo.
  for (Track* t : others_)
    if (!t->Properties().solo) t->SetSolo(token, true);
  return true;
}

ToggleTrackAutomaticSoloAction::ToggleTrackAutomaticSoloAction(Track* track)
    : track_(track), on_(!track->Properties().automaticSolo), old_(StatesOf(*track)) {
  SetName(GetText(text_id::edit_ToggleTrackAutomaticSolo));
}

bool ToggleTrackAutomaticSoloAction::DoRedo(LockToken& token, Sequence&) {
  track_->SetAutomaticSolo(token, on_);
  return true;
}

bool ToggleTrackAutomaticSoloAction::DoUndo(LockToken& token, Sequence&) {
  track_->SetAutomaticSolo(token, !on_);
  RestoreSoloStates(token, *track_, {old_.solo, false, old_.mute});
  return true;
}

// --- Mute ----------------------------------------------------------------------

ToggleTrackMuteAction::ToggleTrackMuteAction(LockToken& token, Track* track, bool exclusive)
    : track_(track), on_(!track->Properties().mute), old_(StatesOf(*track)) {
  SetName(GetText(text_id::edit_ToggleTrackMute));
  if (exclusive) others_ = OtherTracks(*track, [](const Track& t) { return t.Properties().mute; });
}

bool ToggleTrackMuteAction::DoRedo(LockToken& token, Sequence&) {
  track_->SetMute(token, on_);
  for (Track* t : others_)
    if (t->Properties().mute) t->SetMute(token, false);
  return true;
}

bool ToggleTrackMuteAction::DoUndo(LockToken& token, Sequence&) {
  track_->SetMute(token, !on_);
  RestoreSoloStates(token, *track_, {old_.solo, old_.automaticSolo, false});
  // Setting mute clears the other track's solo and automatic solo.
  for (Track* t : others_)
    if (!t->Properties().mute) t->SetMute(token, true);
  return true;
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

bool ToggleTrackRecordArmAction::DoUndo(LockToken& token, Sequence&) {
  track_->SetRecordArm(token, !on_);
  for (Track* t : others_) t->SetRecordArm(token, true);
  return true;
}

// --- Bypass ----------------------------------------------------------------------

ToggleInputMapBypassAction::ToggleInputMapBypassAction(Track* track) : track_(track) {
  SetName(GetText(text_id::edit_ToggleInputMapBypass));
}

bool ToggleInputMapBypassAction::DoRedo(LockToken& token, Sequence&) {
  track_->SetInputMapBypass(token, !track_->Properties().inputMapBypass);
  return true;
}

ToggleDeviceMapBypassAction::ToggleDeviceMapBypassAction(Track* track) : track_(track) {
  SetName(GetText(text_id::edit_ToggleDeviceMapBypass));
}

bool ToggleDeviceMapBypassAction::DoRedo(LockToken& token, Sequence&) {
  track_->SetDeviceMapBypass(token, !track_->Properties().deviceMapBypass);
  return true;
}
