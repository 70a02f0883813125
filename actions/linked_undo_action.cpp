#include "actions/linked_undo_action.h"

#include "model/sequences/sequence.h"

LinkedUndoAction::LinkedUndoAction(Sequence& object)
    : objectId_(object.GetId()), targetId_(object.History().CurrentStamp()) {}

Sequence* LinkedUndoAction::FindObject(Sequence& owner) const {
  DatabaseObject* top = &owner;
  while (top->GetParent() != nullptr) top = top->GetParent();
  return top->FindSequenceById(objectId_);
}

bool LinkedUndoAction::DoRedo(LockToken& token, Sequence& owner) {
  Sequence* object = FindObject(owner);
  if (object == nullptr) return true;
  UndoHistory& history = object->History();
  UndoItem* next = history.FirstUndone();
  if (next == nullptr || next->GetSerialId() != targetId_) return true;
  if (next->Redo(history.Owner())) history.MarkRedone(next);
  return true;
}

bool LinkedUndoAction::DoUndo(LockToken& token, Sequence& owner) {
  Sequence* object = FindObject(owner);
  if (object == nullptr) return true;
  UndoHistory& history = object->History();
  if (history.CurrentStamp() != targetId_) return true;
  UndoItem* last = history.LastDone();
  if (last != nullptr && last->Undo(history.Owner())) history.MarkUndone(last);
  return true;
}
