#pragma once
// Splits the selected notes that reach over a position into two notes: the
// note ends at the position and a copy (outside every bundle) plays the
// rest.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"

struct NoteEvent;

class SplitNoteEventsAction : public EditAction {
 public:
  SplitNoteEventsAction(LockToken& token, Sequence& owner, std::int64_t position);
  ~SplitNoteEventsAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  // After the split: the right parts become the selection.
  void SelectCopies(LockToken& token, Sequence& owner);

  std::size_t Count() const noexcept { return records_.size(); }

 private:
  struct Record {
    NoteEvent* note;
    NoteEvent* right;  // owned while the action is not done
  };
  std::vector<Record> records_;
};
