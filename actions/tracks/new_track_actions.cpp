/*
 * Adds one track to an arrangement on redo and takes it out on undo, shifting the levels of
 * neighbouring tracks where the new one becomes a parent or a group. Nesting is held as a level on
 * each track of a flat list, so a track gains children by standing just before them while their
 * levels go up by one. Undo takes the track out first, then lowers the same tracks again. An owner
 * that is not an arrangement is left untouched and still counts as success.
 */
#include "actions/tracks/new_track_actions.h"

#include "actions/tracks/track_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"

// While the action is done the track belongs to the arrangement, so it is freed here only when the
// action is not done.
AddedTrackAction::~AddedTrackAction() {
  if (IsDone() || track_ == nullptr) return;
  std::vector<Track*> owned{track_};
  DestroyOwnedTracks(owned);
}

// --- New track ---------------------------------------------------------------

NewTrackAction::NewTrackAction(Track* track, Track* before) : AddedTrackAction(track), before_(before) {
  SetName(L"New '" + track->GetDisplayName() + L"' track");
}

bool NewTrackAction::DoRedo(LockToken& token, Sequence& owner) {
  if (Arrangement* arrangement = AsArrangement(owner)) arrangement->AddTrack(token, track_, before_);
  return true;
}

bool NewTrackAction::DoUndo(LockToken& token, Sequence& owner) {
  if (Arrangement* arrangement = AsArrangement(owner)) TakeTrackOut(token, *arrangement, *track_);
  return true;
}

// --- New parent and effect track ---------------------------------------------

NewParentTrackAction::NewParentTrackAction(LockToken& token, Track* track, Track* child)
    : AddedTrackAction(track), child_(child) {
  SetName(GetText(text_id::edit_NewParentTrack));
}

bool NewParentTrackAction::DoRedo(LockToken& token, Sequence& owner) {
  Arrangement* arrangement = AsArrangement(owner);
  if (arrangement == nullptr) return true;
  StructureBatch batch(token, *arrangement);
  arrangement->AddTrack(token, track_, child_);
  // The new track carries the child's old level, which bounds the subtree: with the child at 1 and
  // followers at 2, 3, 1, the child goes to 2, the followers to 3 and 4, and the walk stops at the
  // sibling at 1.
  const int level = track_->GetLevel();
  child_->SetLevel(token, child_->GetLevel() + 1);
  ShiftDeeperFollowers(token, *arrangement, *child_, level, +1);
  return true;
}

bool NewParentTrackAction::DoUndo(LockToken& token, Sequence& owner) {
  Arrangement* arrangement = AsArrangement(owner);
  if (arrangement == nullptr) return true;
  StructureBatch batch(token, *arrangement);
  TakeTrackOut(token, *arrangement, *track_);
  const int level = track_->GetLevel();
  child_->SetLevel(token, child_->GetLevel() - 1);
  ShiftDeeperFollowers(token, *arrangement, *child_, level, -1);
  return true;
}

namespace {

Track* MakeEffectTrack(LockToken& token, Arrangement& arrangement, DatabaseObject* deviceMap, const Track& child) {
  auto* track = new Track(token);
  track->SetName(token, L"<Insert FX>");
  track->SetUseDeviceName(token, true);
  // Meets the base action's rule that the new track arrives with the child's level.
  track->SetLevel(token, child.GetLevel());
  track->SetLaneHidden(token, true);
  track->SetHeight(token, arrangement.GetDefaultTrackHeight());
  track->SetDeviceMap(token, deviceMap);
  const DeviceMap* map = AsDeviceMap(deviceMap);
  if (map != nullptr && map->IsPluginOrReWire()) track->SetPreset(token, arrangement.InitialPresetForDeviceMap(map));
  return track;
}

}  // namespace

NewEffectTrackAction::NewEffectTrackAction(LockToken& token, Arrangement& arrangement, DatabaseObject* deviceMap,
                                           Track* child)
    : NewParentTrackAction(token, MakeEffectTrack(token, arrangement, deviceMap, *child), child) {
  // Replaces the name the base constructor has just set.
  SetName(GetText(text_id::edit_NewEffectTrack));
}

// --- Move to new group ---------------------------------------------------------

MoveToNewGroupAction::MoveToNewGroupAction(LockToken& token, Track* group, Track* first, Track* last)
    : AddedTrackAction(group), first_(first->ChainTop()), last_(last) {
  SetName(GetText(text_id::edit_MoveToNewGroup));
  while (Track* child = last_->LastChild()) last_ = child;
  // The group takes the range's starting level: with tracks at 1, 2, 1, redo leaves the group at 1
  // and the tracks at 2, 3, 2.
  group->SetLevel(token, first_->GetLevel());
}

// Walks in list order from first_ through last_, both included. The whole range moves by one
// delta, so the nesting inside it keeps its shape.
void MoveToNewGroupAction::ShiftRange(LockToken& token, Arrangement& arrangement, int delta) {
  for (Track* t = first_; t != nullptr; t = arrangement.TrackAfter(t)) {
    t->SetLevel(token, t->GetLevel() + delta);
    if (t == last_) break;
  }
}

bool MoveToNewGroupAction::DoRedo(LockToken& token, Sequence& owner) {
  Arrangement* arrangement = AsArrangement(owner);
  if (arrangement == nullptr) return true;
  StructureBatch batch(token, *arrangement);
  arrangement->AddTrack(token, track_, first_);
  ShiftRange(token, *arrangement, +1);
  return true;
}

bool MoveToNewGroupAction::DoUndo(LockToken& token, Sequence& owner) {
  Arrangement* arrangement = AsArrangement(owner);
  if (arrangement == nullptr) return true;
  StructureBatch batch(token, *arrangement);
  TakeTrackOut(token, *arrangement, *track_);
  ShiftRange(token, *arrangement, -1);
  return true;
}
