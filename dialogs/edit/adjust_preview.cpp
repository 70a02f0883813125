#include "dialogs/edit/adjust_preview.h"

#include <string_view>
#include <utility>

#include "core/progress_task.h"
#include "model/sequences/sequence.h"
#include "model/sequences/undo_history.h"

AdjustPreview::AdjustPreview(Sequence& target) { target_.Set(&target); }

Sequence* AdjustPreview::Target() const { return static_cast<Sequence*>(target_.Get()); }

bool AdjustPreview::IsCurrent(LockToken& /*token*/) const {
  Sequence* target = Target();
  return stamp_ != 0 && target != nullptr && target->History().ChangeCounter() == stamp_;
}

namespace {

// Makes a step's task the target's current progress task while the step runs,
// so a long build shows the busy cursor and the Progress dialog. Building
// takes the first share of the task, performing the rest.
class PreviewProgress {
 public:
  static constexpr double kBuildShare = 0.8;

  explicit PreviewProgress(Sequence& target, std::wstring_view text) : target_(target), previous_(target.currentProgress) {
    // The first step knows the action's name only once it is built.
    if (!text.empty()) task_.SetText(text);
    task_.SetSubRange(0.0, kBuildShare);
    target_.currentProgress = &task_;
  }
  ~PreviewProgress() {
    task_.SetProgress(1.0);
    target_.currentProgress = previous_;
  }
  PreviewProgress(const PreviewProgress&) = delete;
  PreviewProgress& operator=(const PreviewProgress&) = delete;

  // Building is done: the rest of the task is the performing.
  void Built(const UndoItem& action) {
    task_.SetText(action.GetName());
    task_.SetSubRange(kBuildShare, 1.0);
  }

 private:
  Sequence& target_;
  ProgressTask* previous_;
  ProgressTask task_;
};

}  // namespace

void AdjustPreview::Replace(const MakeAction& make) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* target = Target();
  if (target == nullptr) return;
  if (IsCurrent(token)) target->History().Undo();
  stamp_ = 0;
  live_ = nullptr;
  PreviewProgress progress(*target, progressText_);
  std::unique_ptr<UndoItem> action = make(token, *target);
  if (action == nullptr) return;
  progress.Built(*action);
  progressText_ = action->GetName();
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
    PreviewProgress progress(*target, progressText_);
    std::unique_ptr<UndoItem> action = make(token, *target);
    if (action == nullptr) return;
    progress.Built(*action);
    progressText_ = action->GetName();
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
