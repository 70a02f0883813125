/*
 * Takes tracks and their events out of an arrangement on redo and puts the same objects back on
 * undo. The constructors only collect what is to go and the track that follows it; the shared redo
 * and undo do the work. Events leave before their tracks and return after them. The recorded
 * following track marks both where the removed tracks return and, for a single track, where its
 * remaining descendants begin.
 */
#include "actions/tracks/delete_track_actions.h"

#include "actions/events/event_action_support.h"
#include "actions/tracks/track_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"

namespace {

// Applied when a whole subtree is collected; removing a single track takes everything in that
// track's event list without this test.
bool IsTrackBoundKind(const Event& e) {
  return e.IsParam() || e.Kind() == EventKind::SysEx || e.IsSource();
}

// Moves `count` tracks from `first` on by delta levels.
void ShiftCount(LockToken& token, const Arrangement& arrangement, Track* first, int count, int delta) {
  // Goes by a fixed count instead of comparing levels, since the levels change during the walk. A
  // count of 0 changes nothing.
  for (Track* t = first; t != nullptr && count > 0; t = arrangement.TrackAfter(t), --count)
    t->SetLevel(token, t->GetLevel() + delta);
}

}  // namespace

RemovedTracksAction::~RemovedTracksAction() {
  // The reverse of an action that adds tracks: after undo the arrangement has the objects again,
  // so they are freed only while the removal stands.
  if (!IsDone()) return;
  DeleteOwnedEvents(events_);
  DestroyOwnedTracks(tracks_);
}

bool RemovedTracksAction::DoRedo(LockToken& token, Sequence& owner) {
  Arrangement* arrangement = AsArrangement(owner);
  if (arrangement == nullptr) return true;
  ChangeBatch change(token, owner);
  // Places and focus are taken before anything is removed, and anew on each redo.
  places_.Capture(owner, events_);
  focus_ = arrangement->GetFocusTrack();
  EventEditScope scope(token, owner);
  scope.Begin();
  TakeReferencedEvents(scope);
  // Source events are passed over here because TakeReferencedEvents deals with them.
  for (Event* e : events_)
    if (!e->IsSource()) RemoveReleasingSource(scope, e);
  {
    StructureBatch batch(token, *arrangement);
    for (Track* t : tracks_) TakeTrackOut(token, *arrangement, *t);
    // With the track gone, before_ is its first remaining descendant. Descendants at levels 2 and
    // 3 below a track at level 1 become 1 and 2. For a group the count stays 0.
    ShiftCount(token, *arrangement, before_, descendantsMovingUp_, -1);
  }
  scope.Commit();
  return true;
}

bool RemovedTracksAction::DoUndo(LockToken& token, Sequence& owner) {
  Arrangement* arrangement = AsArrangement(owner);
  if (arrangement == nullptr) return true;
  ChangeBatch change(token, owner);
  RestoreKeptObjects(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  {
    StructureBatch batch(token, *arrangement);
    for (Track* t : tracks_) arrangement->AddTrack(token, t, before_);
    // The descendants again follow the last track put back. Calling back() needs a non-empty list,
    // which both constructors ensure by pushing the track first.
    ShiftCount(token, *arrangement, arrangement->TrackAfter(tracks_.back()), descendantsMovingUp_, +1);
    // Taking the focus track out moved the focus on.
    arrangement->SetFocusTrack(token, focus_);
  }
  // The events need their tracks in the arrangement, so they return last.
  places_.Restore(scope, true);
  scope.Commit();
  return true;
}

DeleteTrackAction::DeleteTrackAction(LockToken& token, Track* track) {
  SetName(GetText(text_id::edit_DeleteTrack));
  tracks_.push_back(track);
  if (const Arrangement* arrangement = track->GetArrangement()) {
    before_ = arrangement->TrackAfter(track);
    descendantsMovingUp_ = static_cast<int>(FollowingDescendants(*arrangement, *track).size());
  }
  for (Event* e = track->events.First(); e != nullptr; e = track->events.Next(e)) events_.push_back(e);
  CollectReferences(events_);
}

CutTrackAction::CutTrackAction(LockToken& token, Track* track) : DeleteTrackAction(token, track) {
  SetName(GetText(text_id::edit_CutTrack));
}

DeleteTrackGroupAction::DeleteTrackGroupAction(LockToken& token, Track* track) {
  SetName(GetText(text_id::edit_DeleteTrackGroup));
  tracks_.push_back(track);
  const Arrangement* arrangement = track->GetArrangement();
  if (arrangement == nullptr) return;
  const std::vector<Track*> subtree = FollowingDescendants(*arrangement, *track);
  tracks_.insert(tracks_.end(), subtree.begin(), subtree.end());
  // Null when the subtree ends the arrangement.
  before_ = arrangement->TrackAfter(tracks_.back());
  const int first = track->GetIndex();
  const int last = tracks_.back()->GetIndex();
  for (Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e)) {
    const TrackEventList* on = e->GetTrack();
    // Compares rows, as the subtree is contiguous: a track on row 3 with two descendants covers
    // rows 3 to 5, so an event on row 6 stays.
    if (on != nullptr && IsTrackBoundKind(*e) && on->trackIndex >= first && on->trackIndex <= last)
      events_.push_back(e);
  }
  CollectReferences(events_);
}

CutTrackGroupAction::CutTrackGroupAction(LockToken& token, Track* track) : DeleteTrackGroupAction(token, track) {
  SetName(GetText(text_id::edit_CutTrackGroup));
}
