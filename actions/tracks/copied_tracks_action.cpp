/*
 * Builds track copies and event clones up front, then puts them into an arrangement on redo and
 * takes them out on undo. The constructors fill copies_ in row order, so an event's distance from
 * the first row is the index of the copy its clone goes on. Redo attaches the sources first, then
 * adds the tracks, then the events that need both; undo runs the other way.
 */
#include "actions/tracks/copied_tracks_action.h"

#include "actions/events/event_action_support.h"
#include "actions/tracks/track_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"
#include "model/copying/object_clipboard.h"
#include "model/copying/object_matching.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"

namespace {

// Param (with a parameter), SysEx, Seq and Sound (with a source) events
// follow their track's copy.
bool FollowsTrackCopy(const Event& e) {
  switch (e.Kind()) {
    case EventKind::Param:
      return static_cast<const ParamEvent&>(e).GetParameter() != nullptr;
    case EventKind::SysEx:
      return true;
    case EventKind::Seq:
    case EventKind::Sound:
      return e.GetSource() != nullptr;
    default:
      return false;
  }
}

}  // namespace

CopiedTracksAction::~CopiedTracksAction() {
  // Once done, the arrangement holds the copies and clones, and deleting them here would leave it
  // with dangling pointers.
  if (IsDone()) return;
  DeleteOwnedEvents(clones_);
  DestroyOwnedTracks(copies_);
}

void CopiedTracksAction::Finish(LockToken& token, Arrangement& arrangement, std::uint32_t oneName,
                                std::uint32_t manyName) {
  SetName(GetText(copies_.size() == 1 ? oneName : manyName));
  if (clones_.empty()) return;
  EventEditScope scope(token, arrangement);
  RenumberBundles(scope, clones_);
}

bool CopiedTracksAction::DoRedo(LockToken& token, Sequence& owner) {
  Arrangement* arrangement = AsArrangement(owner);
  if (arrangement == nullptr) return true;
  sources_.Attach(token, owner);
  ChangeBatch change(token, owner);
  {
    StructureBatch batch(token, *arrangement);
    // Each copy goes before the same track, so list order is kept: A and B put before X give A, B,
    // X.
    for (Track* copy : copies_) arrangement->AddTrack(token, copy, before_);
  }
  EventEditScope scope(token, owner);
  scope.Begin();
  InsertInOrder(scope, clones_, true);
  scope.Commit();
  return true;
}

bool CopiedTracksAction::DoUndo(LockToken& token, Sequence& owner) {
  Arrangement* arrangement = AsArrangement(owner);
  if (arrangement == nullptr) return true;
  {
    ChangeBatch change(token, owner);
    EventEditScope scope(token, owner);
    scope.Begin();
    // The clones leave while the tracks they stand on are still in the arrangement.
    RemoveAll(scope, clones_, true);
    {
      StructureBatch batch(token, *arrangement);
      for (Track* copy : copies_) TakeTrackOut(token, *arrangement, *copy);
    }
    scope.Commit();
  }
  // Comes after the removal is committed, since until then the clones still play these sources.
  sources_.TakeBackUnused(token);
  return true;
}

// --- Duplicate ---------------------------------------------------------------

DuplicateTrackAction::DuplicateTrackAction(LockToken& token, Track* track, Track* before, int levelChange,
                                           bool withChildren)
    : CopiedTracksAction(before) {
  Arrangement* arrangement = track->GetArrangement();
  std::vector<Track*> originals{track};
  // A track outside an arrangement is copied alone: there is no subtree or event list to read, and
  // the constructor returns before any cloning.
  if (arrangement != nullptr && UsesSubtree(*track, withChildren)) {
    const std::vector<Track*> subtree = FollowingDescendants(*arrangement, *track);
    originals.insert(originals.end(), subtree.begin(), subtree.end());
  }
  for (Track* original : originals) {
    // Has to precede the copy, which is constructed from the original and its stored state.
    StoreRunningInstanceState(token, *original);
    auto* copy = new Track(token, *original);
    copy->SetInputMap(token, nullptr);
    copy->SetLevel(token, original->GetLevel() + levelChange);
    copies_.push_back(copy);
  }
  if (arrangement == nullptr) return;
  const int first = track->GetIndex();
  const int count = static_cast<int>(copies_.size());
  for (Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e)) {
    const TrackEventList* on = e->GetTrack();
    if (on == nullptr || !FollowsTrackCopy(*e)) continue;
    // Relies on the subtree following the track without gaps. With first = 4 and three copies, an
    // event on row 6 gets offset 2 and goes on copies_[2]; one on row 7 gets 3 and is skipped.
    const int offset = on->trackIndex - first;
    if (offset < 0 || offset >= count) continue;
    Event* clone = Event::Clone(e);
    if (clone == nullptr) continue;
    clone->SetTrack(copies_[static_cast<std::size_t>(offset)]);
    clones_.push_back(clone);
  }
  Finish(token, *arrangement, text_id::edit_DuplicateTrack, text_id::edit_DuplicateTrackGroup);
}

// --- Insert from a track clip --------------------------------------------------

InsertTrackAction::InsertTrackAction(LockToken& token, const ObjectClipboard& clip, Arrangement& arrangement,
                                     Track* before, int levelChange, int keepTags)
    : CopiedTracksAction(before) {
  DatabaseObject* project = arrangement.GetProject();
  const bool foreign = project != nullptr && project != clip.GetSourceProject();
  for (Track* original : clip.Tracks()) {
    auto* copy = new Track(token, *original);
    copy->SetLevel(token, original->GetLevel() + levelChange);
    // Parameter tracks use up the count too. With keepTags = 2, a plain track, a parameter track
    // and another plain track leave only the last one with the default mask.
    if (keepTags > 0)
      --keepTags;
    else if (!copy->IsParameterTrack())
      copy->SetTags(token, arrangement.DefaultTagMask());
    // The copy still points at objects of the clip's project here, so each pointer is looked up
    // again in the target project.
    if (foreign) {
      copy->SetInputMap(token, FindMatchingDeviceMap(*project, original->GetInputMap()));
      copy->SetDeviceMap(token, FindMatchingDeviceMap(*project, original->GetDeviceMap()));
      copy->SetPreset(token, FindMatchingPreset(*project, original->GetPreset()));
      copy->SetParameter(token, FindMatchingParameter(*project, original->GetParameter()));
    }
    copies_.push_back(copy);
  }
  const int count = static_cast<int>(copies_.size());
  for (const ClipboardEvent& c : clip.Events()) {
    if (!FollowsTrackCopy(*c.event)) continue;
    // Rows count from the clip's anchor: anchor 3 and row 5 give copies_[2]. The row is tested by
    // itself as well, because row -1 with anchor -1 would pass as offset 0.
    const int offset = c.trackRow - clip.GetAnchor();
    if (c.trackRow < 0 || offset < 0 || offset >= count) continue;
    Event* clone = Event::Clone(c.event);
    if (clone == nullptr) continue;
    clone->SetTrack(copies_[static_cast<std::size_t>(offset)]);
    clones_.push_back(clone);
  }
  if (foreign && !clones_.empty()) sources_.BringIn(token, *project, arrangement, clones_);
  Finish(token, arrangement, text_id::edit_InsertTrack, text_id::edit_InsertTrackGroup);
}
