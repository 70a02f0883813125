#include "actions/events/new_event_action.h"

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

namespace {
std::uint32_t NameFor(const Event* event) {
  switch (event->Kind()) {
    case EventKind::Marker: return text_id::edit_NewMarker;
    case EventKind::Tempo: return text_id::edit_NewTempoEvent;
    default: return text_id::edit_NewEvent;
  }
}
}  // namespace

NewEventAction::NewEventAction(Event* event, bool keepSource, bool select) : event_(event), keepSource_(keepSource) {
  SetName(GetText(NameFor(event)));
  if (select) event_->flags |= event_flags::kSelected;
}

NewEventAction::~NewEventAction() {
  if (IsDone()) return;
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  Event::Delete(event_, true);
  DestroyHeldObject(guard, keptSource_);
}

bool NewEventAction::DoRedo(LockToken& token, Sequence& owner) {
  if (keptSource_ != nullptr) {
    keptSource_->AttachChild(token, owner, FindChildById(owner, keptBefore_));
    keptSource_ = nullptr;
  }
  EventEditScope scope(token, owner);
  scope.Begin();
  InsertResolvingSource(scope, event_, nullptr);
  scope.Commit();
  return true;
}

bool NewEventAction::DoUndo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  scope.Remove(event_);
  if (HasPrivateSource(event_, owner)) {
    auto* user = static_cast<SourceEvent*>(event_);
    DatabaseObject* source = user->Source();
    user->DetachSource(static_cast<std::uint32_t>(source->GetId()));
    if (keepSource_ && source->GetUseCount() == 0) {
      keptBefore_ = SiblingIdAfter(*source);
      source->Detach(token);
      source->ReleaseRefs();
      keptSource_ = source;
    }
  }
  scope.Commit();
  return true;
}

NewEventsAction::NewEventsAction(std::vector<Event*> events) : events_(std::move(events)) { SetName(L"New events"); }

NewEventsAction::~NewEventsAction() {
  if (!IsDone()) DeleteOwnedEvents(events_);
}

bool NewEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  ChangeBatch batch(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  InsertInOrder(scope, events_, true);
  scope.Commit();
  return true;
}

bool NewEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  ChangeBatch batch(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  // Held events let go of private sources, as a single new event does, so
  // that they do not keep such a source in the tree for an earlier step's
  // undo; the redo above finds them again by id.
  RemoveAll(scope, events_, true);
  scope.Commit();
  return true;
}
