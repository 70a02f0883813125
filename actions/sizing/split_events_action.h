#pragma once
// Splitting Seq and Sound events at a position: one event (the recording
// commit) or every selected one that reaches over the position (the
// editor's Split command). Each event keeps its left part; the right parts
// are new events playing the rest of the same sources.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/sizing/split_part.h"

class SplitEventAction : public EditAction {
 public:
  SplitEventAction(LockToken& token, Sequence& owner, Event* event, std::int64_t x);
  ~SplitEventAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  // None when the position is not inside the event.
  Event* RightPart() const noexcept { return part_ ? part_->right : nullptr; }

 private:
  std::optional<SplitPart> part_;
};

class SplitEventsAction : public EditAction {
 public:
  SplitEventsAction(LockToken& token, Sequence& owner, std::int64_t x);
  ~SplitEventsAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  // After the split has been performed: the right parts become the
  // selection (not part of the undo step).
  void SelectRightParts(LockToken& token, Sequence& owner);

  std::size_t Count() const noexcept { return parts_.size(); }

 private:
  std::vector<SplitPart> parts_;
};
