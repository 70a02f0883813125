#include "actions/compound_action.h"

#include "model/sequences/sequence.h"

namespace {

// Steps the sub-actions of [first, last) in order, redo or undo; when one
// fails, steps the ones already stepped back in reverse and returns false.
template <class It>
bool StepAll(It first, It last, LockToken& token, Sequence& owner, bool redo) {
  for (It it = first; it != last; ++it) {
    EditAction& action = **it;
    if (redo ? action.DoRedo(token, owner) : action.DoUndo(token, owner)) {
      action.SetDone(redo);
      continue;
    }
    while (it != first) {
      EditAction& done = **--it;
      if (redo) done.DoUndo(token, owner);
      else done.DoRedo(token, owner);
      done.SetDone(!redo);
    }
    return false;
  }
  return true;
}

}  // namespace

bool CompoundAction::DoRedo(LockToken& token, Sequence& owner) {
  return StepAll(actions_.begin(), actions_.end(), token, owner, true);
}

bool CompoundAction::DoUndo(LockToken& token, Sequence& owner) {
  return StepAll(actions_.rbegin(), actions_.rend(), token, owner, false);
}

bool CompoundAction::PerformAndAppend(LockToken& token, Sequence& owner, std::unique_ptr<EditAction> action) {
  if (action == nullptr || !action->DoRedo(token, owner)) return false;
  action->SetDone(true);
  actions_.push_back(std::move(action));
  return true;
}

bool CompoundAction::PerformAndAppendTo(CompoundAction* compound, LockToken& token, Sequence& owner,
                                        std::unique_ptr<EditAction> action) {
  if (compound != nullptr) return compound->PerformAndAppend(token, owner, std::move(action));
  if (action == nullptr || !action->DoRedo(token, owner)) return false;
  // Done, so that it lets go of what it added (a new track) as it goes.
  action->SetDone(true);
  return true;
}

CompoundAction* PerformCompoundAction(Sequence& owner, LockToken& token) {
  auto owned = std::make_unique<CompoundAction>();
  CompoundAction* compound = owned.get();
  owner.PerformAction(token, std::move(owned));
  // Only a compound that the history kept may be handed out.
  return owner.History().Last() == compound ? compound : nullptr;
}
