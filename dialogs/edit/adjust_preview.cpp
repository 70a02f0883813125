#include "dialogs/edit/adjust_preview.h"

#include <utility>

#include "model/sequences/sequence.h"
#include "model/sequences/undo_history.h"

AdjustPreview::AdjustPreview(Sequence& target) { target_.Set(&target); }

Sequence* AdjustPreview::Target() const { return static_cast<Sequence*>(target_.Get()); }

bool AdjustPreview::IsCurrent(LockToken& /*token*/) const {
  Sequence* target = Target();
  return stamp_ != 0 && target != nullptr && target->History().ChangeCounter() == stamp_;
}

void AdjustPreview::Replace(const MakeAction& make) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* target = Target();
  if (target == nullptr) return;
  if (IsCurrent(token)) target->History().Undo();
  stamp_ = 0;
  live_ = nullptr;
  std::unique_ptr<UndoItem> action = make(token, *target);
  if (action == nullptr) return;
  UndoItem* performed = action.get();
  if (target->PerformAction(token, std::move(action))) {
    stamp_ = target->History().ChangeCounter();
    live_ = performed;
  }
}

void AdjustPreview::UpdateInPlace(const MakeAction& make,
                                  const std::function<void(LockToken&, Sequence&, UndoItem&)>& update) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* target = Target();
  if (target == nullptr) return;
  if (!IsCurrent(token)) {
    stamp_ = 0;
    live_ = nullptr;
    std::unique_ptr<UndoItem> action = make(token, *target);
    if (action == nullptr) return;
    UndoItem* performed = action.get();
    if (!target->PerformAction(token, std::move(action))) return;
    // A history that keeps no steps has performed and dropped it already.
    if (target->History().LastDone() != performed) return;
    stamp_ = target->History().ChangeCounter();
    live_ = performed;
  }
  update(token, *target, *live_);
}

void AdjustPreview::TakeBack() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  if (Sequence* target = Target(); target != nullptr && IsCurrent(token)) target->History().Undo();
  stamp_ = 0;
  live_ = nullptr;
}
