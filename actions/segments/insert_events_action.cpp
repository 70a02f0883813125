/*
 * Combines an opened gap with the inherited paste, so that the clipboard's events land in time
 * freed for them. The base constructor makes the copies, then this one plans the gap; the outer
 * batch spans the separate edit scopes of both steps.
 */
#include "actions/segments/insert_events_action.h"

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/copying/object_clipboard.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

InsertEventsAction::InsertEventsAction(LockToken& token, const ObjectClipboard& clipboard, Sequence& owner,
                                       std::int64_t position, std::int32_t targetTrack)
    : PasteEventsAction(token, clipboard, owner, position, targetTrack) {
  SetName(GetText(clipboard.IsRangeCopy() ? text_id::edit_InsertSegment : text_id::edit_InsertEvents));
  gap_.Plan(token, owner, position, clipboard.GetLength(), OpenedGap::Stretching::AllRanged);
}

// Frees the gap's events alone; the base destructor then deals with the pasted copies.
InsertEventsAction::~InsertEventsAction() { gap_.Free(IsDone()); }

bool InsertEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  ChangeBatch batch(token, owner);
  {
    EventEditScope scope(token, owner);
    scope.Begin();
    // The gap opens before the paste, or the pasted events would be pushed on with the old ones.
    gap_.Open(scope, owner);
    scope.Commit();
  }
  return PasteEventsAction::DoRedo(token, owner);
}

// The exact inverse of DoRedo: the pasted events leave before the gap
// closes, so that none of them is moved back with the events after it.
bool InsertEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  ChangeBatch batch(token, owner);
  PasteEventsAction::DoUndo(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  gap_.Close(scope);
  scope.Commit();
  return true;
}
