#pragma once
// Crops a sound to [first, first + count): the frames after the range and
// the frames before it are deleted, each by a SampleDeleteSegmentAction of
// its own; redo removes the tail first, undo puts the head back first.

#include <cstdint>
#include <memory>

#include "actions/edit_action.h"
#include "actions/samples/sample_delete_segment_action.h"

class Sound;

class SampleCropSegmentAction : public EditAction {
 public:
  SampleCropSegmentAction(LockToken& token, Sound& sound, std::int64_t first, std::int64_t count);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const SampleDeleteSegmentAction* Head() const noexcept { return head_.get(); }
  const SampleDeleteSegmentAction* Tail() const noexcept { return tail_.get(); }

 private:
  // Declared so that the tail is destroyed before the head.
  std::unique_ptr<SampleDeleteSegmentAction> head_;
  std::unique_ptr<SampleDeleteSegmentAction> tail_;
};
