#pragma once
// The base of every undoable edit. Redo and Undo take the project lock
// exclusively and call the action's own steps, DoRedo and DoUndo, which run
// with the caller's hold.
//
// A step that fails leaves nothing changed: an action that has done part of
// its work when it finds it cannot go on reverts that part before it returns
// false. The history deletes an action whose redo failed, so nothing the
// action owns may still be linked into the project by then.
//
// The owner's end position is part of what an undo gives back: the list
// primitives derive it from the events as they go, which need not come back
// to the value from before the redo (an end the events did not reach, or
// events that all lie before position 0), so Undo sets it back itself.
// Lengths the owner fits to its end by itself come back the same way.

#include <cstdint>
#include <vector>

#include "core/project_lock.h"
#include "model/sequences/sequence.h"
#include "model/sequences/undo_item.h"

class EditAction : public UndoItem {
 public:
  bool Redo(Sequence& owner) final;
  bool Undo(Sequence& owner) final;

  // Apply (revert) the change; called only with the lock held exclusively.
  // False when the step could not be made, with everything as it was.
  virtual bool DoRedo(LockToken& token, Sequence& owner) = 0;
  virtual bool DoUndo(LockToken& token, Sequence& owner) = 0;

 private:
  std::int64_t endBeforeRedo_ = 0;
  std::vector<Sequence::FittedLength> fittedBeforeRedo_;
  bool redone_ = false;
};
