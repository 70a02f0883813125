/*
 * Snapshots the sequence's undo change counter on construction; Current compares it with the live
 * counter, so the answer holds only under the lock it was asked for.
 */
#include "dialogs/properties/event_edit_target.h"

#include "model/sequences/sequence.h"

EventEditTarget::EventEditTarget(Sequence* sequence) : hadSequence_(sequence != nullptr) {
  if (sequence == nullptr) return;
  sequence_.Set(sequence);
  undoCounter_ = sequence->History().ChangeCounter();
}

Sequence* EventEditTarget::Existing() const {
  return static_cast<Sequence*>(static_cast<DatabaseObject*>(sequence_.Get()));
}

Sequence* EventEditTarget::Current() const {
  Sequence* sequence = Existing();
  if (sequence == nullptr || sequence->History().ChangeCounter() != undoCounter_) return nullptr;
  return sequence;
}
