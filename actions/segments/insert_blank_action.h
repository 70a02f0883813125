#pragma once
// Inserts blank time at a position: later events move on by the length;
// a marker reaching over the point grows, a Seq or Sound event reaching
// over it is split into a head and a tail with the gap between; notes stay.
// The action owns the cut events while done and the pieces while not done.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/segments/opened_gap.h"

struct Event;

class InsertBlankAction : public EditAction {
 public:
  InsertBlankAction(LockToken& token, Sequence& owner, std::int64_t position, std::int64_t length);
  ~InsertBlankAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const std::vector<Event*>& Cut() const noexcept { return gap_.Cut(); }
  const std::vector<Event*>& Replacements() const noexcept { return gap_.Replacements(); }

 private:
  OpenedGap gap_;
};
