#pragma once
// Crops an owner's list to [start, start + length): the range after it up
// to the end position and the range before it are deleted, the tail first.

#include <cstdint>
#include <memory>

#include "actions/segments/delete_segment_action.h"

class CropSegmentAction : public EditAction {
 public:
  CropSegmentAction(LockToken& token, Sequence& owner, std::int64_t start, std::int64_t length);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const DeleteSegmentAction* Head() const noexcept { return head_.get(); }
  const DeleteSegmentAction* Tail() const noexcept { return tail_.get(); }

 private:
  std::unique_ptr<DeleteSegmentAction> head_;
  std::unique_ptr<DeleteSegmentAction> tail_;
};
