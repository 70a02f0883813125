/*
 * Undoable edits of a track's bounce settings, from single switches to handing the bounce role to
 * another track. Each action records the state it needs before its first run, then writes it
 * through the track's setters. Moving the role also carries the old track's sound events to the
 * new one, and disabling bounce mode takes the sound events out and keeps them for undo. Both use
 * captured places to put events back where they were in the list.
 */
#include "actions/tracks/bounce_track_actions.h"

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"

namespace {

template <class Pick>
std::vector<Track*> OtherTracksWhere(const Track& track, Pick pick) {
  std::vector<Track*> others;
  // A track outside an arrangement has no others to affect, so the list stays empty.
  const Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return others;
  for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
    if (t != &track && pick(t->Properties())) others.push_back(t);
  return others;
}

std::vector<Event*> SoundEventsOf(const Track& track) {
  std::vector<Event*> events;
  for (Event* e = track.events.First(); e != nullptr; e = track.events.Next(e))
    if (e->IsSound()) events.push_back(e);
  return events;
}

}  // namespace

BounceFlags BounceFlags::Of(const Track& track) {
  const TrackProperties& p = track.Properties();
  return {p.realtimeBounce, p.unloadWhenBounced, p.bouncePlayback, p.bounceRecord};
}

void BounceFlags::Apply(LockToken& token, Track& track, bool mode, const BounceFlags& flags) {
  // With mode off the given flags are ignored and default ones are written.
  const BounceFlags f = mode ? flags : BounceFlags{};
  track.SetBounceEnabled(token, mode);
  track.SetRealtimeBounce(token, f.realtime);
  track.SetUnloadWhenBounced(token, f.unload);
  track.SetBouncePlayback(token, f.playback);
  track.SetBounceRecord(token, f.record);
}

BounceState BounceState::Of(const Track& track) { return {track.IsBounceEnabled(), BounceFlags::Of(track)}; }

// Unlike BounceFlags::Apply, this writes the recorded flags even when the recorded mode is off, so
// undo brings back the exact earlier state.
void BounceState::Restore(LockToken& token, Track& track) const {
  track.SetBounceEnabled(token, mode);
  track.SetRealtimeBounce(token, flags.realtime);
  track.SetUnloadWhenBounced(token, flags.unload);
  track.SetBouncePlayback(token, flags.playback);
  track.SetBounceRecord(token, flags.record);
}

// --- Record and playback ----------------------------------------------------------

BounceStateToggle::BounceStateToggle(Track* track, bool exclusive, Field field, Setter setter, Field other,
                                     Setter otherSetter, const wchar_t* name)
    : track_(track),
      setter_(setter),
      otherSetter_(otherSetter),
      on_(!(track->Properties().*field)),
      oldOther_(track->Properties().*other) {
  SetName(name);
  // Only tracks that have the field on now are collected, which lets DoUndo turn it on again for
  // all of them without recording a value for each.
  if (exclusive) others_ = OtherTracksWhere(*track, [field](const TrackProperties& p) { return p.*field; });
}

// The target value was fixed at construction, so redo sets a known state instead of flipping
// whatever it finds.
bool BounceStateToggle::DoRedo(LockToken& token, Sequence&) {
  (track_->*setter_)(token, on_);
  // Record and playback exclude each other here: turning one on turns the other off, but turning
  // one off leaves the other as it was.
  if (on_) (track_->*otherSetter_)(token, false);
  for (Track* t : others_) (t->*setter_)(token, false);
  return true;
}

bool BounceStateToggle::DoUndo(LockToken& token, Sequence&) {
  (track_->*setter_)(token, !on_);
  (track_->*otherSetter_)(token, oldOther_);
  for (Track* t : others_) (t->*setter_)(token, true);
  return true;
}

ToggleTrackBounceRecordAction::ToggleTrackBounceRecordAction(Track* track, bool exclusive)
    : BounceStateToggle(track, exclusive, &TrackProperties::bounceRecord, &Track::SetBounceRecord,
                        &TrackProperties::bouncePlayback, &Track::SetBouncePlayback, L"Toggle track bounce record") {}

ToggleTrackBouncePlaybackAction::ToggleTrackBouncePlaybackAction(Track* track, bool exclusive)
    : BounceStateToggle(track, exclusive, &TrackProperties::bouncePlayback, &Track::SetBouncePlayback,
                        &TrackProperties::bounceRecord, &Track::SetBounceRecord, L"Toggle track bounce playback") {}

// --- Mode and unload ---------------------------------------------------------------

SetBounceModeAction::SetBounceModeAction(Track* track)
    : track_(track), oldRecord_(track->Properties().bounceRecord) {
  // The name describes the mode being switched to, so a track now in realtime mode gets the
  // offline text.
  SetName(track->Properties().realtimeBounce ? L"Set offline rendering bounce mode"
                                             : L"Set realtime recording bounce mode");
}

bool SetBounceModeAction::DoRedo(LockToken& token, Sequence&) {
  // Read before the switch, because the record flag is cleared only when leaving realtime mode.
  const bool realtime = track_->Properties().realtimeBounce;
  track_->SetRealtimeBounce(token, !realtime);
  if (realtime) track_->SetBounceRecord(token, false);
  return true;
}

bool SetBounceModeAction::DoUndo(LockToken& token, Sequence&) {
  track_->SetRealtimeBounce(token, !track_->Properties().realtimeBounce);
  // DoRedo may have cleared the record flag, so it comes back from the recorded value, while the
  // mode is simply flipped again.
  track_->SetBounceRecord(token, oldRecord_);
  return true;
}

ToggleUnloadPluginsAction::ToggleUnloadPluginsAction(Track* track)
    : TrackSwitchAction(
          track, [](LockToken& token, Track& t) { t.SetUnloadWhenBounced(token, !t.Properties().unloadWhenBounced); },
          L"Toggle unload plugins option") {}

// --- Moving the bounce role --------------------------------------------------------

SetBounceTrackAction::SetBounceTrackAction(LockToken& token, Track* track, Track* oldTrack, bool realtime)
    : track_(track), old_(oldTrack), realtime_(realtime), newBefore_(BounceState::Of(*track)) {
  SetName(L"Set bounce track");
  // Without an old track there are no events to move, and the state recorded for it keeps its
  // defaults.
  if (oldTrack == nullptr) return;
  oldBefore_ = BounceState::Of(*oldTrack);
  events_ = SoundEventsOf(*oldTrack);
}

// The events keep their places in the arrangement's list, also among events
// of equal position, and only change tracks.
void SetBounceTrackAction::MoveEvents(LockToken& token, Sequence& owner, Track* to) {
  // This also covers undo without an old track, where the target is null but the list is empty.
  if (events_.empty()) return;
  EventEditScope scope(token, owner);
  scope.Begin();
  EventPlaces places;
  // The places are captured while the events are still in the list; after the first removal they
  // could not be read in full.
  places.Capture(owner, events_);
  for (Event* e : events_) {
    // Each event is out of the list while its track changes.
    scope.Remove(e);
    e->SetTrack(to);
  }
  places.Restore(scope, false);
  scope.Commit();
}

bool SetBounceTrackAction::DoRedo(LockToken& token, Sequence& owner) {
  if (old_ != nullptr) BounceFlags::Apply(token, *old_, false, {});
  const BounceFlags& old = oldBefore_.flags;
  // The new track inherits the unload flag and starts with playback off. Record carries over only
  // in realtime mode: if the old track was recording and the new mode is offline, record ends up
  // off.
  const BounceFlags flags{realtime_, old.unload, false, realtime_ && old.record};
  BounceFlags::Apply(token, *track_, true, flags);
  MoveEvents(token, owner, track_);
  return true;
}

bool SetBounceTrackAction::DoUndo(LockToken& token, Sequence& owner) {
  newBefore_.Restore(token, *track_);
  if (old_ != nullptr) oldBefore_.Restore(token, *old_);
  // The list was taken from the old track at construction, so sound events that were already on
  // the new track stay there.
  MoveEvents(token, owner, old_);
  return true;
}

// --- Disabling bounce mode -----------------------------------------------------------

DisableBounceModeAction::DisableBounceModeAction(LockToken& token, Track* track)
    : events_(SoundEventsOf(*track)), track_(track), old_(BounceState::Of(*track)) {
  SetName(L"Disable bounce mode");
  CollectReferences(events_);
}

// While the action is done, the removed events belong to it and are deleted with it. After an undo
// they are back in the arrangement, so deleting them here would leave it with dangling pointers.
DisableBounceModeAction::~DisableBounceModeAction() {
  if (IsDone()) DeleteOwnedEvents(events_);
}

bool DisableBounceModeAction::DoRedo(LockToken& token, Sequence& owner) {
  BounceFlags::Apply(token, *track_, false, {});
  if (events_.empty()) return true;
  ChangeBatch change(token, owner);
  // Must come before the events are taken out, since DoUndo restores them from these places.
  places_.Capture(owner, events_);
  EventEditScope scope(token, owner);
  scope.Begin();
  TakeReferencedEvents(scope);
  scope.Commit();
  return true;
}

bool DisableBounceModeAction::DoUndo(LockToken& token, Sequence& owner) {
  old_.Restore(token, *track_);
  // A track without sound events needs only its flags restored, since DoRedo captured no places.
  if (events_.empty()) return true;
  ChangeBatch change(token, owner);
  RestoreKeptObjects(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  // Uses the places captured by the latest DoRedo, so it depends on that step having run.
  places_.Restore(scope, true);
  scope.Commit();
  return true;
}

// --- Activating rendered bounces ---------------------------------------------------------

ActivateRenderedBounceTrackAction::ActivateRenderedBounceTrackAction() {
  SetName(GetText(text_id::edit_ActivateRenderedBounceTrack));
}

void ActivateRenderedBounceTrackAction::AddTrack(LockToken&, Track* track) {
  const TrackProperties& p = track->Properties();
  // Packs the earlier state into bits, 1 for playback and 2 for record, so a track with both on
  // stores 3.
  entries_.push_back({track, static_cast<std::uint8_t>((p.bouncePlayback ? 1 : 0) | (p.bounceRecord ? 2 : 0))});
  // The second track switches the name to its plural; further tracks leave it alone.
  if (entries_.size() == 2) SetName(GetText(text_id::edit_ActivateRenderedBounceTracks));
}

// Every added track ends with record off and playback on, whatever it had before.
bool ActivateRenderedBounceTrackAction::DoRedo(LockToken& token, Sequence&) {
  for (const Entry& e : entries_) {
    e.track->SetBounceRecord(token, false);
    e.track->SetBouncePlayback(token, true);
  }
  return true;
}

bool ActivateRenderedBounceTrackAction::DoUndo(LockToken& token, Sequence&) {
  for (const Entry& e : entries_) {
    // Stored flags of 2 give playback off and record on again.
    e.track->SetBouncePlayback(token, (e.flags & 1) != 0);
    e.track->SetBounceRecord(token, (e.flags & 2) != 0);
  }
  return true;
}
