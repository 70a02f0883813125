#pragma once
// Cuts the private source of each selected event down to the stretch the
// event plays. The cuts are edits of the sources' own histories: built and
// stepped back at once, so that each source holds its cut as its next redo.
// This action steps a source only while the cut is the next step of the
// source's history (to redo) or its last done step (to undo), and moves the
// event's offset only with a step that was taken.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"

struct Event;

class CropAction : public EditAction {
 public:
  struct Entry {
    Event* event;
    std::int32_t cutId;  // the serial id of the cut in the source's history
    std::int64_t oldOffset;
  };

  CropAction(LockToken& token, Sequence& owner);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const std::vector<Entry>& Entries() const noexcept { return entries_; }

 private:
  void Step(LockToken& token, Sequence& owner, bool redo);

  std::vector<Entry> entries_;
  std::int32_t soundCount_ = 0;
};
