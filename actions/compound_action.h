#pragma once
// An edit made of sub-actions: redone in order, undone in reverse. When a
// sub-action fails, the ones already stepped are stepped back (in reverse)
// before the compound reports the failure, so a failed step leaves nothing
// changed.

#include <memory>
#include <vector>

#include "actions/edit_action.h"

class CompoundAction : public EditAction {
 public:
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  // Performs the sub-action at once and keeps it; a sub-action whose redo
  // fails is dropped (it changed nothing) and the result is false.
  bool PerformAndAppend(LockToken& token, Sequence& owner, std::unique_ptr<EditAction> action);
  // The same on a compound that may be none (see PerformCompoundAction):
  // without one the sub-action is performed and dropped as a done step, so
  // what it added stays.
  static bool PerformAndAppendTo(CompoundAction* compound, LockToken& token, Sequence& owner,
                                 std::unique_ptr<EditAction> action);

  std::size_t Count() const noexcept { return actions_.size(); }
  EditAction* At(std::size_t index) const noexcept { return actions_[index].get(); }

 private:
  std::vector<std::unique_ptr<EditAction>> actions_;  // destroyed first to last
};

// Pushes an empty compound into the owner's history (performing it does
// nothing) and returns it for the caller to name and fill. When the history
// keeps no actions (an undo limit below 1) the compound is already gone and
// the result is none.
CompoundAction* PerformCompoundAction(Sequence& owner, LockToken& token);
