#include "actions/samples/sample_crop_segment_action.h"

#include "actions/samples/progress_share.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/sounds/sound.h"

SampleCropSegmentAction::SampleCropSegmentAction(LockToken& token, Sound& sound, std::int64_t first,
                                                 std::int64_t count) {
  SetName(GetText(text_id::edit_CropSegment));
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  const std::int64_t length = sound.GetLength();
  const bool withTail = first + count < length;
  const bool withHead = first > 0;
  const double split = withTail && withHead ? 0.5 : 1.0;
  if (withTail) {
    ProgressShare share(sound.currentProgress, 0.0, split);
    tail_ = std::make_unique<SampleDeleteSegmentAction>(token, sound, first + count, length - first - count);
  }
  if (!withHead) return;
  // The head's events are taken from the list as it is once the tail is
  // gone. Its samples lie before the tail, so only the events need the
  // trial removal.
  if (tail_) tail_->Events().DoRedo(token, sound);
  {
    ProgressShare share(sound.currentProgress, 1.0 - split, 1.0);
    head_ = std::make_unique<SampleDeleteSegmentAction>(token, sound, 0, first);
  }
  if (tail_) tail_->Events().DoUndo(token, sound);
}

bool SampleCropSegmentAction::DoRedo(LockToken& token, Sequence& owner) {
  const std::size_t parts = (tail_ ? 1 : 0) + (head_ ? 1 : 0);
  std::size_t at = 0;
  for (SampleDeleteSegmentAction* part : {tail_.get(), head_.get()}) {
    if (part == nullptr) continue;
    ProgressShare share(owner.currentProgress, at++, parts);
    part->DoRedo(token, owner);
    part->SetDone(true);
  }
  return true;
}

bool SampleCropSegmentAction::DoUndo(LockToken& token, Sequence& owner) {
  const std::size_t parts = (tail_ ? 1 : 0) + (head_ ? 1 : 0);
  std::size_t at = 0;
  for (SampleDeleteSegmentAction* part : {head_.get(), tail_.get()}) {
    if (part == nullptr) continue;
    ProgressShare share(owner.currentProgress, at++, parts);
    part->DoUndo(token, owner);
    part->SetDone(false);
  }
  return true;
}
