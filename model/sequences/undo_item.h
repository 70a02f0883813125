#pragma once
// The root of every undoable edit: identity, name, link into one undo
// history and the done flag. The edit-action classes derive from it.

#include <cstdint>
#include <string>

#include "core/lists/intrusive_list.h"

class Sequence;
class UndoHistory;

struct UndoHistoryTag;

class UndoItem : public CountedListNode<UndoHistoryTag> {
 public:
  UndoItem();
  // Unlinks the item from its history.
  virtual ~UndoItem();
  UndoItem(const UndoItem&) = delete;
  UndoItem& operator=(const UndoItem&) = delete;

  // Take the project lock exclusively and apply (revert) the change.
  virtual bool Redo(Sequence& owner) = 0;
  virtual bool Undo(Sequence& owner) = 0;

  std::int32_t GetSerialId() const noexcept { return serialId_; }
  std::uint32_t GetTimeStamp() const noexcept { return timeStamp_; }
  bool IsDone() const noexcept { return done_; }
  const std::wstring& GetName() const noexcept { return name_; }
  void SetName(std::wstring name) { name_ = std::move(name); }
  void SetDone(bool on) noexcept { done_ = on; }
  UndoHistory* GetHistory() const noexcept { return history_; }

 private:
  friend class UndoHistory;
  UndoHistory* history_ = nullptr;
  std::int32_t serialId_;
  std::uint32_t timeStamp_ = 0;
  bool done_ = false;
  std::wstring name_;

 public:
  using List = CountedIntrusiveList<UndoItem, UndoHistoryTag>;
};

// The serial id the next item gets (process-wide, from 1, never reset).
std::int32_t PeekNextSerialId() noexcept;
