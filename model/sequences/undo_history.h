#pragma once
// The performed edits of one sequence-class object, oldest first, with the
// position of the first undone one. It keeps at most SeqUndoLevels edits.

#include <cstdint>
#include <memory>

#include "core/signals/signal.h"
#include "model/sequences/undo_item.h"

class UndoHistory {
 public:
  explicit UndoHistory(Sequence& owner);
  ~UndoHistory();
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;

  // Drops the undone items and the oldest beyond the limit, then performs
  // and keeps the item. An item whose redo fails is not kept (nothing of it
  // happened, so undoing it later would revert changes that were never
  // made); the result says whether the redo succeeded.
  bool Push(std::unique_ptr<UndoItem> item);
  bool Undo();
  bool Redo();
  void Clear();
  // Drops the oldest items until the history fits within limit.
  void TrimTo(int limit);
  // Takes back what was done from the serial id on: undoes the done items
  // whose id is at least firstSerial, newest first (stopping at a step
  // that fails), then destroys every undone item. Older items stay, however
  // many of them the limit dropped meanwhile.
  void Withdraw(std::int32_t firstSerial);

  std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items_.Count()); }
  bool Empty() const noexcept { return items_.IsEmpty(); }
  UndoItem* First() const noexcept { return items_.First(); }
  UndoItem* Last() const noexcept { return items_.Last(); }
  UndoItem* Next(const UndoItem* item) const noexcept { return items_.Next(item); }
  UndoItem* FirstUndone() const noexcept { return firstUndone_; }
  // The last done item: the one before the first undone, else the newest.
  UndoItem* LastDone() const noexcept;
  // The serial id of the last done item, or 0.
  std::int32_t CurrentStamp() const noexcept;
  std::uint32_t ChangeCounter() const noexcept { return changeCounter_; }
  Sequence& Owner() const noexcept { return owner_; }

  // Steps of a history moved by another object's action (linked undo).
  void MarkRedone(UndoItem* item);
  void MarkUndone(UndoItem* item);
  void ResetFirstUndone() noexcept { firstUndone_ = nullptr; }

  Signal Changed;

 private:
  friend class UndoItem;
  void Unlink(UndoItem* item) noexcept;
  void DeleteItem(UndoItem* item);
  void Bump() noexcept;
  bool RunStep(UndoItem* target, bool redo);

  Sequence& owner_;
  UndoItem::List items_;
  std::uint32_t changeCounter_ = 1;
  UndoItem* firstUndone_ = nullptr;
};
