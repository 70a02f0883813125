#include "actions/edit_action.h"

#include "model/sequences/sequence.h"

bool EditAction::Redo(Sequence& owner) {
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  endBeforeRedo_ = owner.GetEndPosition();
  redone_ = true;
  return DoRedo(guard, owner);
}

bool EditAction::Undo(Sequence& owner) {
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  if (!DoUndo(guard, owner)) return false;
  if (redone_ && owner.GetEndPosition() != endBeforeRedo_) {
    owner.SetEndPosition(guard, endBeforeRedo_);
    owner.LengthChanged.Emit();
  }
  return true;
}
