/*
 * The muted flag of selected notes and source events is set or cleared in place, without moving
 * them in the list. Two small subclasses choose the direction and the step's name.
 */
#include "actions/events/mute_events_action.h"

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/model_signals.h"
#include "model/sequences/sequence.h"

// Events already in the wanted state are left out. If one of three selected notes is muted, muting
// records the other two, so undo can clear the flag on all it recorded and the first stays muted.
MuteStateAction::MuteStateAction(const Sequence& owner, bool mute) : mute_(mute) {
  for (Event* e : CollectSelectedEvents(owner))
    if ((e->IsNote() || e->IsSource()) && e->IsMuted() != mute) events_.push_back(e);
}

bool MuteStateAction::DoRedo(LockToken& token, Sequence& owner) {
  SetMuted(token, owner, mute_);
  return true;
}

bool MuteStateAction::DoUndo(LockToken& token, Sequence& owner) {
  SetMuted(token, owner, !mute_);
  return true;
}

void MuteStateAction::SetMuted(LockToken& token, Sequence& owner, bool on) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (Event* e : events_) {
    if (on) e->flags |= event_flags::kMuted;
    else e->flags &= static_cast<std::uint8_t>(~event_flags::kMuted);
    scope.EventChanged(e);
  }
  // Emitted once for the whole set, before the scope commits, and even when no event was recorded.
  ModelSignals::Emit(&ModelSignals::EventsMuted);
  scope.Commit();
}

MuteEventsAction::MuteEventsAction(LockToken&, Sequence& owner) : MuteStateAction(owner, true) {
  SetName(GetText(text_id::edit_MuteEvents));
}

UnmuteEventsAction::UnmuteEventsAction(LockToken&, Sequence& owner) : MuteStateAction(owner, false) {
  SetName(GetText(text_id::edit_UnmuteEvents));
}
