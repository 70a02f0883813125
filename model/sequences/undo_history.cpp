/*
 * Keeps a sequence's edits in one list split by firstUndone_: items before it are done, it and
 * those after it are undone, and null means that nothing is undone. Push performs a new edit
 * through its own Redo, while Undo and Redo move the split by one item, and only after the step
 * succeeded. Deleting an item runs its destructor, which calls back into Unlink, so the list and
 * the split stay valid.
 */
#include "model/sequences/undo_history.h"

#include "core/change_stamp.h"
#include "core/platform/clock.h"
#include "core/progress_task.h"
#include "model/objects/model_settings.h"
#include "model/sequences/sequence.h"

UndoHistory::UndoHistory(Sequence& owner) : owner_(owner) {}

UndoHistory::~UndoHistory() {
  while (UndoItem* item = items_.Last()) DeleteItem(item);
}

void UndoHistory::Bump() noexcept { changeCounter_ = NextChangeStamp(changeCounter_); }

void UndoHistory::Unlink(UndoItem* item) noexcept {
  if (item->history_ != this) return;
  // Moves the split while the item's links still exist; otherwise firstUndone_ would point at a
  // destroyed item.
  if (firstUndone_ == item) firstUndone_ = items_.Next(item);
  UndoItem::List::Unlink(item);
  item->history_ = nullptr;
}

void UndoHistory::DeleteItem(UndoItem* item) { delete item; }

UndoItem* UndoHistory::LastDone() const noexcept {
  return firstUndone_ != nullptr ? items_.Previous(firstUndone_) : items_.Last();
}

std::int32_t UndoHistory::CurrentStamp() const noexcept {
  const UndoItem* item = LastDone();
  return item != nullptr ? item->GetSerialId() : 0;
}

bool UndoHistory::Push(std::unique_ptr<UndoItem> owned) {
  if (owned == nullptr) return false;
  if (firstUndone_ != nullptr) {
    // Null here means that every item is undone, so the whole list goes. With items A, B, C and B
    // the first undone, C and B are deleted and A stays.
    UndoItem* keepUpTo = items_.Previous(firstUndone_);
    if (keepUpTo == nullptr) {
      Clear();
    } else {
      while (items_.Last() != keepUpTo) DeleteItem(items_.Last());
    }
    firstUndone_ = nullptr;
  }
  // Makes room for the new item: at a limit of 3 with 3 items held, the oldest one goes.
  const int limit = SeqUndoLevels();
  while (!items_.IsEmpty() && Count() >= limit) DeleteItem(items_.First());

  UndoItem* item = owned.get();
  item->timeStamp_ = MillisecondTime();
  if (limit < 1) {
    const bool ok = item->Redo(owner_);
    item->done_ = ok;
    return ok;  // performed, not kept
  }
  if (item->history_ != nullptr) item->history_->Unlink(item);
  // Linked before it runs, so during its own Redo the item is already LastDone() and
  // CurrentStamp() gives its id.
  items_.PushBack(owned.release());
  item->history_ = this;
  Bump();
  const bool ok = item->Redo(owner_);
  if (ok) {
    item->done_ = true;
  } else {
    DeleteItem(item);
  }
  Changed.Emit();
  return ok;
}

bool UndoHistory::RunStep(UndoItem* target, bool redo) {
  // The step is the owner's current progress task while it runs, so that
  // long steps can report progress.
  ProgressTask task(target->GetName() + (redo ? L"  -  Redoing..." : L"  -  Undoing..."));
  owner_.currentProgress = &task;
  const bool ok = redo ? target->Redo(owner_) : target->Undo(owner_);
  owner_.currentProgress = nullptr;
  return ok;
}

bool UndoHistory::Undo() {
  UndoItem* target = LastDone();
  if (target == nullptr || !RunStep(target, false)) return false;
  MarkUndone(target);
  owner_.OnHistoryStep();
  return true;
}

bool UndoHistory::Redo() {
  UndoItem* target = firstUndone_;
  if (target == nullptr || !RunStep(target, true)) return false;
  MarkRedone(target);
  owner_.OnHistoryStep();
  return true;
}

void UndoHistory::MarkUndone(UndoItem* item) {
  firstUndone_ = item;
  item->done_ = false;
  Bump();
  Changed.Emit();
}

void UndoHistory::MarkRedone(UndoItem* item) {
  item->done_ = true;
  firstUndone_ = items_.Next(item);
  Bump();
  Changed.Emit();
}

void UndoHistory::Clear() {
  if (!items_.IsEmpty()) {
    while (UndoItem* item = items_.Last()) DeleteItem(item);
    Bump();
  }
  firstUndone_ = nullptr;
  Changed.Emit();
}

void UndoHistory::Withdraw(std::int32_t firstSerial) {
  // Each successful Undo moves the split back, so LastDone() must be read again. With done ids 4,
  // 7, 9 and firstSerial 7, it undoes 9, then 7, and stops at 4.
  for (UndoItem* last = LastDone(); last != nullptr && last->GetSerialId() >= firstSerial; last = LastDone())
    if (!Undo()) break;
  if (firstUndone_ == nullptr) return;
  UndoItem* keepUpTo = items_.Previous(firstUndone_);
  while (items_.Last() != keepUpTo) DeleteItem(items_.Last());
  firstUndone_ = nullptr;
  Bump();
  Changed.Emit();
}

void UndoHistory::TrimTo(int limit) {
  if (Count() <= limit || items_.IsEmpty()) return;
  while (!items_.IsEmpty() && Count() > limit) {
    // The oldest item is itself undone, so all are; later redos build on it, and the list is
    // emptied rather than losing its first step.
    if (items_.First() == firstUndone_) {
      while (UndoItem* item = items_.Last()) DeleteItem(item);
      firstUndone_ = nullptr;
    } else {
      DeleteItem(items_.First());
    }
    Bump();
  }
  Changed.Emit();
}
