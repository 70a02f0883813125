#include "actions/compound_action.h"

#include "model/sequences/sequence.h"

bool CompoundAction::DoRedo(LockToken& token, Sequence& owner) {
  for (auto& action : actions_) {
    action->DoRedo(token, owner);
    action->SetDone(true);
  }
  return true;
}

bool CompoundAction::DoUndo(LockToken& token, Sequence& owner) {
  for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
    (*it)->DoUndo(token, owner);
    (*it)->SetDone(false);
  }
  return true;
}

void CompoundAction::PerformAndAppend(LockToken& token, Sequence& owner, std::unique_ptr<EditAction> action) {
  if (action == nullptr) return;
  action->DoRedo(token, owner);
  action->SetDone(true);
  actions_.push_back(std::move(action));
}

void CompoundAction::PerformAndAppendTo(CompoundAction* compound, LockToken& token, Sequence& owner,
                                        std::unique_ptr<EditAction> action) {
  if (compound != nullptr) {
    compound->PerformAndAppend(token, owner, std::move(action));
  } else if (action != nullptr) {
    action->DoRedo(token, owner);
  }
}

CompoundAction* PerformCompoundAction(Sequence& owner, LockToken& token) {
  auto owned = std::make_unique<CompoundAction>();
  CompoundAction* compound = owned.get();
  owner.PerformAction(token, std::move(owned));
  // Only a compound that the history kept may be handed out.
  return owner.History().Last() == compound ? compound : nullptr;
}
