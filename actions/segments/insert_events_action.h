#pragma once
// Inserts the clipboard's events at a position and pushes everything from
// there on back by the clipboard's length: a Seq or Sound event reaching
// over the point is split around the gap, any other ranged event reaching
// over it grows by the length. Owns what its paste owns, plus the cut
// events while done and their pieces while not done.

#include <cstdint>
#include <vector>

#include "actions/segments/opened_gap.h"
#include "actions/segments/paste_events_action.h"

class InsertEventsAction : public PasteEventsAction {
 public:
  InsertEventsAction(LockToken& token, const ObjectClipboard& clipboard, Sequence& owner, std::int64_t position,
                     std::int32_t targetTrack);
  ~InsertEventsAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  std::int64_t SegmentLength() const noexcept { return gap_.Length(); }
  const std::vector<Event*>& Cut() const noexcept { return gap_.Cut(); }
  const std::vector<Event*>& Replacements() const noexcept { return gap_.Replacements(); }

 private:
  OpenedGap gap_;
};
