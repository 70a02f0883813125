/*
 * Builds a crop out of two segment deletions and replays them as one edit. The constructor plans
 * the tail deletion, applies it briefly so that the head is planned on the resulting list, then
 * reverts it. Redo runs tail before head, undo head before tail.
 */
#include "actions/segments/crop_segment_action.h"

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/sequences/sequence.h"

CropSegmentAction::CropSegmentAction(LockToken& token, Sequence& owner, std::int64_t start, std::int64_t length) {
  SetName(GetText(text_id::edit_CropSegment));
  const std::int64_t end = owner.GetEndPosition();
  if (start + length < end)
    tail_ = std::make_unique<DeleteSegmentAction>(token, owner, start + length, end - start - length);
  if (start == 0) return;
  // The head range is measured on the list without the tail.
  if (tail_) tail_->DoRedo(token, owner);
  // An event spanning the whole kept range is by now the tail's piece, so the head cuts that piece
  // and not the original.
  head_ = std::make_unique<DeleteSegmentAction>(token, owner, 0, start);
  if (tail_) tail_->DoUndo(token, owner);
}

bool CropSegmentAction::DoRedo(LockToken& token, Sequence& owner) {
  for (DeleteSegmentAction* part : {tail_.get(), head_.get()}) {
    if (part == nullptr) continue;
    part->DoRedo(token, owner);
    // Each part needs its own mark, as its destructor chooses by it which events to free.
    part->SetDone(true);
  }
  return true;
}

bool CropSegmentAction::DoUndo(LockToken& token, Sequence& owner) {
  for (DeleteSegmentAction* part : {head_.get(), tail_.get()}) {
    if (part == nullptr) continue;
    part->DoUndo(token, owner);
    part->SetDone(false);
  }
  return true;
}
