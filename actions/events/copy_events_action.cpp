/*
 * Copies the selected events, shifted in time and by note or track, and puts the copies into the
 * list. The constructor does the cloning and shifting, so redo and undo insert and remove the same
 * objects. On request, copies in an arrangement also get a nested CloneAction, which runs inside
 * this action's steps.
 */
#include "actions/events/copy_events_action.h"

#include "actions/clones/clone_action.h"
#include "actions/events/event_action_support.h"
#include "actions/events/move_events_action.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

CopyEventsAction::CopyEventsAction(LockToken& token, Sequence& owner, std::int32_t mode, std::int64_t timeDelta,
                                   std::int32_t verticalDelta, bool uniqueSources) {
  SetName(GetText(text_id::edit_CopyEvents));
  try {
    Copy(token, owner, mode, timeDelta, verticalDelta, uniqueSources);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the copies made so
    // far are freed here; clone_ goes first because it was built from them.
    clone_.reset();
    DeleteOwnedEvents(copies_);
    throw;
  }
}

void CopyEventsAction::Copy(LockToken& token, Sequence& owner, std::int32_t mode, std::int64_t timeDelta,
                            std::int32_t verticalDelta, bool uniqueSources) {
  const std::vector<TrackEventList*> table =
      mode == move_mode::kTimeAndTrack ? VisibleTrackTable(owner) : std::vector<TrackEventList*>{};
  for (Event* e : CollectSelectedEvents(owner)) {
    Event* copy = Event::Clone(e);
    if (copy == nullptr) continue;
    copies_.push_back(copy);
    if (mode == move_mode::kTimeAndNote && e->IsNote()) {
      auto* note = static_cast<NoteEvent*>(copy);
      note->note = static_cast<std::uint8_t>(static_cast<const NoteEvent*>(e)->note + verticalDelta);
    } else if (!table.empty() && e->HasTrack()) {
      copy->SetTrack(ShiftedTrack(*e, table, verticalDelta));
    }
    copy->position = e->position + timeDelta;
  }
  {
    EventEditScope scope(token, owner);
    RenumberBundles(scope, copies_);
  }
  if (uniqueSources && !copies_.empty() && owner.GetType() == ObjectType::Arrangement) {
    std::unique_ptr<CloneAction> clone = CloneAction::FromList(token, owner, copies_, true);
    if (!clone->Entries().empty()) clone_ = std::move(clone);
  }
}

CopyEventsAction::~CopyEventsAction() {
  clone_.reset();
  // After a redo the list holds the copies; only an undone or never done action deletes them.
  if (!IsDone()) DeleteOwnedEvents(copies_);
}

bool CopyEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  InsertInOrder(scope, copies_, true);
  if (clone_ != nullptr) {
    // DoRedo is called directly, as Redo would take the project lock again; it follows the
    // insertion, and undo reverts the two in the opposite order.
    clone_->DoRedo(token, owner);
    clone_->SetDone(true);
  }
  scope.Commit();
  return true;
}

bool CopyEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  if (clone_ != nullptr) {
    clone_->DoUndo(token, owner);
    clone_->SetDone(false);
  }
  RemoveAll(scope, copies_, true);
  scope.Commit();
  return true;
}
