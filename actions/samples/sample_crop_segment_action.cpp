/*
 * Crops by combining up to two segment deletions, one for the frames after the kept range and one
 * for those before it. The constructor builds them in the order in which redo will run them, and
 * leaves the sound's events as it found them. Redo and undo first check through CanRun that both
 * can work, then pass the parts to RunParts in opposite orders.
 */
#include "actions/samples/sample_crop_segment_action.h"

#include <vector>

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
  // Cropping 1000 frames to [200, 500) builds a tail of [500, 1000) and a head of [0, 200).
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
  // Puts the tail's events back, since building the action must not change the sound; redo does
  // the removing.
  if (tail_) tail_->Events().DoUndo(token, sound);
}

bool SampleCropSegmentAction::DoRedo(LockToken& token, Sequence& owner) {
  // Tail first, because its position counts from the uncropped sound: once a head of 200 frames is
  // gone, frame 500 would be frame 300.
  return CanRun(token, owner) && RunParts(token, owner, {tail_.get(), head_.get()}, true);
}

bool SampleCropSegmentAction::DoUndo(LockToken& token, Sequence& owner) {
  return CanRun(token, owner) && RunParts(token, owner, {head_.get(), tail_.get()}, false);
}

bool SampleCropSegmentAction::CanRun(LockToken& token, Sequence& owner) const {
  if ((head_ && !head_->HasSource()) || (tail_ && !tail_->HasSource())) return false;
  // A crop that keeps the whole sound has no parts and succeeds.
  if (!head_ && !tail_) return true;
  // Removing or restoring the head moves every later block.
  const std::int64_t first = head_ ? 0 : tail_->First();
  return static_cast<Sound&>(owner).LoadForEdit(token, first, Sound::kToTheEnd);
}

bool SampleCropSegmentAction::RunParts(LockToken& token, Sequence& owner,
                                       std::initializer_list<SampleDeleteSegmentAction*> parts, bool redo) {
  const std::size_t count = (tail_ ? 1 : 0) + (head_ ? 1 : 0);
  // Counts just the parts that exist, so a lone part gets the full progress range.
  std::size_t at = 0;
  std::vector<SampleDeleteSegmentAction*> done;
  for (SampleDeleteSegmentAction* part : parts) {
    if (part == nullptr) continue;
    ProgressShare share(owner.currentProgress, at++, count);
    if (!(redo ? part->DoRedo(token, owner) : part->DoUndo(token, owner))) {
      // Reverts the finished parts in reverse order, as each expects the sound in the state it
      // left behind. Their done flags go back as well.
      for (auto undo = done.rbegin(); undo != done.rend(); ++undo) {
        if (redo) (*undo)->DoUndo(token, owner);
        else (*undo)->DoRedo(token, owner);
        (*undo)->SetDone(!redo);
      }
      return false;
    }
    part->SetDone(redo);
    done.push_back(part);
  }
  return true;
}
