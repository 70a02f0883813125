/*
 * Cuts events at a position and joins them again as undoable steps, for a single event or a whole
 * selection. The constructors already create the right-hand events through SplitPart::Prepare;
 * redo links them in and undo takes them out, with all parts handled in one edit scope.
 */
#include "actions/sizing/split_events_action.h"

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

namespace {

void SplitAll(LockToken& token, Sequence& owner, const SplitPart* parts, std::size_t count) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (std::size_t i = 0; i < count; ++i) parts[i].Split(scope);
  scope.Commit();
}

void JoinAll(LockToken& token, Sequence& owner, const SplitPart* parts, std::size_t count) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (std::size_t i = 0; i < count; ++i) parts[i].Join(scope);
  scope.Commit();
}

void DeleteRightParts(const SplitPart* parts, std::size_t count) {
  std::vector<Event*> rights;
  for (std::size_t i = 0; i < count; ++i) rights.push_back(parts[i].right);
  DeleteOwnedEvents(rights);
}

}  // namespace

SplitEventAction::SplitEventAction(LockToken& token, Sequence& owner, Event* event, std::int64_t x)
    : part_(SplitPart::Prepare(token, owner, event, x)) {
  SetName(GetText(text_id::edit_SplitEvent));
}

SplitEventAction::~SplitEventAction() {
  // While the split is done the right part belongs to the sequence, so it is deleted here only
  // when the split is not in effect.
  if (!IsDone() && part_) DeleteRightParts(&*part_, 1);
}

bool SplitEventAction::DoRedo(LockToken& token, Sequence& owner) {
  // Without a part, because x was not inside the event, the action changes nothing and still
  // reports success.
  if (part_) SplitAll(token, owner, &*part_, 1);
  return true;
}

bool SplitEventAction::DoUndo(LockToken& token, Sequence& owner) {
  if (part_) JoinAll(token, owner, &*part_, 1);
  return true;
}

SplitEventsAction::SplitEventsAction(LockToken& token, Sequence& owner, std::int64_t x) {
  SetName(GetText(text_id::edit_SplitEvents));
  for (Event* e : CollectSelectedEvents(owner)) {
    // Relies on the selection coming in position order: with x = 100, an event at 100 ends the
    // search, as it and those after it start too late to contain x.
    if (e->position >= x) break;
    // Selected events that end at or before x, or have no source kind, yield no part and are
    // passed over.
    if (auto part = SplitPart::Prepare(token, owner, e, x)) parts_.push_back(*part);
  }
}

SplitEventsAction::~SplitEventsAction() {
  if (!IsDone()) DeleteRightParts(parts_.data(), parts_.size());
}

bool SplitEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  SplitAll(token, owner, parts_.data(), parts_.size());
  return true;
}

bool SplitEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  JoinAll(token, owner, parts_.data(), parts_.size());
  return true;
}

void SplitEventsAction::SelectRightParts(LockToken& token, Sequence& owner) {
  std::vector<Event*> rights;
  for (const SplitPart& part : parts_) rights.push_back(part.right);
  SelectOnly(token, owner, rights);
}
