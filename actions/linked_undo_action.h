#pragma once
// Stands, in one history, for the action with a given serial id in the
// history of another sequence: redo and undo step that history when its
// next action is still that one.

#include "actions/edit_action.h"

class LinkedUndoAction : public EditAction {
 public:
  // Links to the last done action of object's history.
  explicit LinkedUndoAction(Sequence& object);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  std::int32_t ObjectId() const noexcept { return objectId_; }
  std::int32_t TargetSerialId() const noexcept { return targetId_; }

 private:
  Sequence* FindObject(Sequence& owner) const;

  std::int32_t objectId_;
  std::int32_t targetId_;
};
