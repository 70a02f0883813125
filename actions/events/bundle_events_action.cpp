/*
 * Writes one bundle number into the events selected at construction: a free number to bundle them
 * or 0 to unbundle them. The base class records each old number and shares the undo, while the two
 * derived actions differ in the number their redo passes to SetAll.
 */
#include "actions/events/bundle_events_action.h"

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

BundleNumbersAction::BundleNumbersAction(const Sequence& owner) {
  for (Event* e : CollectSelectedEvents(owner)) entries_.push_back({e, e->bundle});
}

void BundleNumbersAction::SetAll(LockToken& token, Sequence& owner, std::int32_t bundle) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (const Entry& entry : entries_) {
    entry.event->bundle = bundle;
    scope.EventChanged(entry.event);
  }
  scope.Commit();
}

bool BundleNumbersAction::DoUndo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  // Events with bundles 3, 0 and 3 that were all set to 7 get 3, 0 and 3 back.
  for (const Entry& entry : entries_) {
    entry.event->bundle = entry.bundle;
    scope.EventChanged(entry.event);
  }
  scope.Commit();
  return true;
}

BundleEventsAction::BundleEventsAction(LockToken&, Sequence& owner) : BundleNumbersAction(owner) {
  SetName(GetText(text_id::edit_BundleEvents));
  // The number is picked once, so each redo writes the same one; an empty selection skips the
  // search.
  if (!Entries().empty()) bundle_ = FindFreeBundle(owner, 1);
}

bool BundleEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  SetAll(token, owner, bundle_);
  return true;
}

UnbundleEventsAction::UnbundleEventsAction(LockToken&, Sequence& owner) : BundleNumbersAction(owner) {
  SetName(GetText(text_id::edit_UnbundleEvents));
}

bool UnbundleEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  SetAll(token, owner, 0);
  return true;
}
