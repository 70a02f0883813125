#pragma once
// Crops a sound to [first, first + count): the frames after the range and
// the frames before it are deleted, each by a SampleDeleteSegmentAction of
// its own; redo removes the tail first, undo puts the head back first.

#include <cstdint>
#include <initializer_list>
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
  // Whether both parts can run: each was built with its samples, and the
  // samples they move can be read.
  bool CanRun(LockToken& token, Sequence& owner) const;
  // Performs or reverts the parts in the order given; each takes an equal
  // share of the progress. A part that fails has the ones before it put
  // back as they were.
  bool RunParts(LockToken& token, Sequence& owner, std::initializer_list<SampleDeleteSegmentAction*> parts,
                bool redo);

  // Declared so that the tail is destroyed before the head.
  std::unique_ptr<SampleDeleteSegmentAction> head_;
  std::unique_ptr<SampleDeleteSegmentAction> tail_;
};
