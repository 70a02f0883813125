#pragma once
// Actions that put a set of events into the list and take it out again:
// copies of the selection made by a drag (curve points shifted in time and
// value, notes in time and by rows), and the points an eraser stroke takes
// away. Each owns its events while they are out of the list.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/notes/note_rows.h"

struct Event;
class EventEditScope;

class EventSetAction : public EditAction {
 public:
  ~EventSetAction() override;
  const std::vector<Event*>& Events() const noexcept { return events_; }

 protected:
  // Inserts the set in order, each after the one before; removes it.
  void InsertAll(LockToken& token, Sequence& owner);
  void RemoveAll(LockToken& token, Sequence& owner);
  // ownedWhenDone: the set is out of the list (and so owned) while the
  // action is done, else while it is not.
  explicit EventSetAction(bool ownedWhenDone) : ownedWhenDone_(ownedWhenDone) {}

  std::vector<Event*> events_;

 private:
  const bool ownedWhenDone_;
};

class AddEventSetAction : public EventSetAction {
 public:
  // Copies of the selection, points moved by valueDelta (32-bit wrapping).
  AddEventSetAction(LockToken& token, Sequence& owner, std::int64_t positionDelta, std::int64_t valueDelta);
  // Copies of the selection, notes moved across the rows.
  AddEventSetAction(LockToken& token, Sequence& owner, std::int64_t positionDelta, const NoteRows& rows);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  template <class Shift>
  void CopySelection(LockToken& token, Sequence& owner, std::int64_t positionDelta, Shift shift);
};

// One eraser stroke: every Point event of the range the eraser touched.
class RemoveEventSetAction : public EventSetAction {
 public:
  RemoveEventSetAction();

  // One eraser step at position.
  void EraseTo(LockToken& token, Sequence& owner, std::int64_t position);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  std::int64_t ErasedStart() const noexcept { return start_; }
  std::int64_t ErasedEnd() const noexcept { return end_; }

 private:
  std::int64_t start_ = 0;
  std::int64_t end_ = 0;  // 0 = nothing erased yet
};
