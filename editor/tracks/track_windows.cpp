/*
 * Runs the track properties dialog on a copy of the track and turns the result into one undo step.
 * EditTrackProperties makes the copy under the project lock, lets the lock go while the dialog
 * runs, and takes it again to apply and delete the copy. Object references carry the track and the
 * copy across the unlocked stretch. The dialog runner and the note opener come from one hooks
 * object shared by the whole process.
 */
#include "editor/tracks/track_windows.h"

#include <memory>

#include "actions/compound_action.h"
#include "actions/tracks/move_track_actions.h"
#include "actions/tracks/track_option_actions.h"
#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

namespace {

bool HasNonParameterChild(const Track& track) {
  for (const Track* c = track.FirstChild(); c != nullptr; c = track.NextChild(c))
    if (!c->IsParameterTrack()) return true;
  return false;
}

// Applies the edited copy to the track: one step, which first moves the
// child tracks out when the track stops being a group or composite track;
// none for a copy that differs in nothing.
void ApplyEditedCopy(LockToken& token, Track& track, const Track& copy) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr || TrackPropertySnapshot::Of(track) == TrackPropertySnapshot::Of(copy)) return;
  auto edit = std::make_unique<EditTrackPropertiesAction>(&track, copy);
  // The edit is enough by itself for an effect track, for a track whose children are all parameter
  // tracks, and for a copy that is still a group or composite track.
  if (track.GetChainChild() != nullptr || !HasNonParameterChild(track) || copy.IsGroupTrack() ||
      copy.IsCompositeTrack()) {
    arrangement->PerformAction(token, std::move(edit));
    return;
  }
  CompoundAction* compound = PerformCompoundAction(*arrangement, token);
  // The name is read here because the edit is moved away below.
  if (compound != nullptr) compound->SetName(edit->GetName());
  // The children leave while the track still has its old properties; the edit follows in the same
  // compound.
  CompoundAction::PerformAndAppendTo(compound, token, *arrangement,
                                     std::make_unique<MoveChildTracksOutOfGroupAction>(&track));
  CompoundAction::PerformAndAppendTo(compound, token, *arrangement, std::move(edit));
}

}  // namespace

TrackWindowHooks& TheTrackWindowHooks() noexcept {
  static TrackWindowHooks hooks;
  return hooks;
}

TrackPropertiesDialogKind PropertiesDialogKindOf(const Track& track) noexcept {
  if (track.IsParameterTrack()) return TrackPropertiesDialogKind::kParameterTrack;
  if (track.GetChainChild() != nullptr) return TrackPropertiesDialogKind::kEffectTrack;
  return TrackPropertiesDialogKind::kTrack;
}

void EditTrackProperties(ObjectRef& track, int focusIndex, const TrackPropertiesDialogRunner& run) {
  const TrackPropertiesDialogRunner& runner = run ? run : TheTrackWindowHooks().runPropertiesDialog;
  ObjectRef copy;
  TrackPropertiesDialogKind kind;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* edited = static_cast<Track*>(track.Get());
    if (edited == nullptr || !runner) return;
    copy.SetTarget(token, new Track(token, *edited));
    kind = PropertiesDialogKindOf(*edited);
  }
  const int result = runner(kind, copy, kind == TrackPropertiesDialogKind::kParameterTrack ? -1 : focusIndex);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  // The track is looked up again, since it may have been deleted while the dialog ran without the
  // lock.
  auto* edited = static_cast<Track*>(track.Get());
  auto* made = static_cast<Track*>(copy.Get());
  if (result == 1 && edited != nullptr && made != nullptr) ApplyEditedCopy(token, *edited, *made);
  // The reference lets go before the copy is deleted, which happens after OK and cancel alike.
  copy.Reset();
  if (made != nullptr) made->DeleteSelf(token);
}

void OpenTrackStickieNote(ObjectRef& track) {
  if (const StickieNoteOpener& open = TheTrackWindowHooks().openStickieNote) open(track);
}
