#pragma once
// Cuts the private source of each selected event down to the stretch the
// event plays. The cuts are edits of the sources' own histories: built and
// stepped back at once, so that each source holds its cut as its next redo,
// and then stepped by this action only while a source's history is where
// the action left it (its change counter, remembered as a stamp).

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"

struct Event;

class CropAction : public EditAction {
 public:
  struct Entry {
    Event* event;
    std::uint32_t stamp;  // the source history's change counter after the last step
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
