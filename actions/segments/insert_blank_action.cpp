/*
 * Inserts blank time by driving an OpenedGap: the constructor plans it, redo opens it and undo
 * closes it, each within one edit scope inside a change batch.
 */
#include "actions/segments/insert_blank_action.h"

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

InsertBlankAction::InsertBlankAction(LockToken& token, Sequence& owner, std::int64_t position, std::int64_t length) {
  SetName(GetText(text_id::edit_InsertBlank));
  // With a gap of 50 at 100, a marker at 80 of length 40 is replaced by one of length 90.
  gap_.Plan(token, owner, position, length, OpenedGap::Stretching::MarkersOnly);
}

InsertBlankAction::~InsertBlankAction() { gap_.Free(IsDone()); }

bool InsertBlankAction::DoRedo(LockToken& token, Sequence& owner) {
  ChangeBatch batch(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  gap_.Open(scope, owner);
  scope.Commit();
  return true;
}

bool InsertBlankAction::DoUndo(LockToken& token, Sequence& owner) {
  ChangeBatch batch(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  gap_.Close(scope);
  scope.Commit();
  return true;
}
