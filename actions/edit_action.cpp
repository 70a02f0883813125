/*
 * Wraps an action's own steps in the exclusive project lock and gives undo the owner's lengths
 * from before the last redo.
 */
#include "actions/edit_action.h"

#include "model/sequences/sequence.h"

bool EditAction::Redo(Sequence& owner) {
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  endBeforeRedo_ = owner.GetEndPosition();
  fittedBeforeRedo_ = owner.FittedLengths();
  redone_ = true;
  return DoRedo(guard, owner);
}

bool EditAction::Undo(Sequence& owner) {
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  if (!DoUndo(guard, owner)) return false;
  // Without an earlier redo there is no recorded end to go back to.
  if (redone_ && owner.GetEndPosition() != endBeforeRedo_) {
    owner.SetEndPosition(guard, endBeforeRedo_);
    owner.LengthChanged.Emit();
  }
  owner.RestoreFittedLengths(guard, fittedBeforeRedo_);
  return true;
}
