#include "actions/edit_action.h"

bool EditAction::Redo(Sequence& owner) {
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  return DoRedo(guard, owner);
}

bool EditAction::Undo(Sequence& owner) {
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  return DoUndo(guard, owner);
}
