#pragma once
// The live preview of an adjust dialog: the dialog performs its edit on the
// target at once and keeps it up to date while values change, and takes
// back only its own latest action. The stamp is the target's undo counter
// read right after the dialog performed; the action is the dialog's while
// the counter still equals it, so an undo or edit made elsewhere in the
// meantime is never taken back. Each step runs under a progress task that
// is the target's current one, named after the dialog's action, so a long
// step shows the busy cursor and the Progress dialog.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"

class Sequence;
class UndoItem;

class AdjustPreview {
 public:
  // Builds the dialog's action from the current values (under the lock the
  // preview holds; nullptr: nothing to perform).
  using MakeAction = std::function<std::unique_ptr<UndoItem>(LockToken&, Sequence&)>;

  // Read under the project lock.
  explicit AdjustPreview(Sequence& target);
  ~AdjustPreview() { target_.Reset(); }
  AdjustPreview(const AdjustPreview&) = delete;
  AdjustPreview& operator=(const AdjustPreview&) = delete;

  // The target while it exists.
  Sequence* Target() const;
  // Whether the history's latest step is the dialog's own action.
  bool IsCurrent(LockToken& token) const;
  bool HasAction() const noexcept { return stamp_ != 0; }

  // Replace style: takes back the dialog's current action, then performs a
  // new one. Nothing when the target is gone.
  void Replace(const MakeAction& make);
  // In place: performs the action when none of the dialog's is current,
  // then lets update change the current one (its redo run again).
  void UpdateInPlace(const MakeAction& make, const std::function<void(LockToken&, Sequence&, UndoItem&)>& update);
  // Takes back the dialog's action when it is still the latest step; it
  // stays in the history as a redo step. The dialog has no action after.
  void TakeBack();
  // OK or Apply: the performed action stays as its own undo step.
  void Keep() noexcept { stamp_ = 0; }

 private:
  ObjectRef target_;
  std::uint32_t stamp_ = 0;
  UndoItem* live_ = nullptr;  // the in-place action, valid only while current
  std::wstring progressText_;  // the name of the action performed last
};
