#pragma once
// The base of every undoable edit. Redo and Undo take the project lock
// exclusively and call the action's own steps, DoRedo and DoUndo, which run
// with the caller's hold.

#include "core/project_lock.h"
#include "model/sequences/undo_item.h"

class EditAction : public UndoItem {
 public:
  bool Redo(Sequence& owner) final;
  bool Undo(Sequence& owner) final;

  // Apply (revert) the change; called only with the lock held exclusively.
  virtual bool DoRedo(LockToken& token, Sequence& owner) = 0;
  virtual bool DoUndo(LockToken& token, Sequence& owner) = 0;
};
