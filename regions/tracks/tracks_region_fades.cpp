// The fade-in, fade-out and crossfade curve commands of the Tracks pane's
// curve menus, on the sound event the menu was opened on.
#include <memory>

#include "actions/properties/event_property_actions.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "regions/tracks/fade_shapes.h"
#include "regions/tracks/tracks_region.h"

// The remembered pointer is only compared with the arrangement's present events, not followed, so
// an event that has left the arrangement since the menu opened gives null.
Event* TracksRegion::ContextEvent(LockToken& token) const {
  EditorView* view = View();
  Arrangement* arrangement = view != nullptr ? view->GetEditedArrangement(token) : nullptr;
  if (arrangement == nullptr || contextEvent_ == nullptr) return nullptr;
  for (Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e))
    if (e == contextEvent_) return e;
  return nullptr;
}

SoundEvent* TracksRegion::ContextSoundEvent(LockToken& token) const {
  Event* e = ContextEvent(token);
  return e != nullptr && e->IsSound() && e->GetSource() != nullptr ? static_cast<SoundEvent*>(e) : nullptr;
}

// Returns false only for ids that are not fade commands. A fade command whose event is gone still
// counts as handled and changes nothing.
bool TracksRegion::HandleCommand(int commandId) {
  const std::optional<FadeCommand> command = FadeCommandOf(commandId);
  if (!command) return false;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  SoundEvent* event = ContextSoundEvent(token);
  if (event == nullptr) return true;
  // View and arrangement can be dereferenced untested, because ContextSoundEvent has just found
  // the event through them under the same lock.
  Arrangement& arrangement = *View()->GetEditedArrangement(token);
  const FadeShape shape = command->shape;
  switch (command->kind) {
    case FadeCommandKind::FadeIn:
      arrangement.PerformAction(token, EditSoundEventFadeAction::FadeInCurve(event, shape.first, shape.second));
      break;
    case FadeCommandKind::FadeOut:
      // The shape's two values go in swapped compared with the fade-in, so one shape serves both
      // directions.
      arrangement.PerformAction(token, EditSoundEventFadeAction::FadeOutCurve(event, shape.second, shape.first));
      break;
    case FadeCommandKind::Crossfade: {
      if (event->track == nullptr) break;
      SoundEvent* partner = FindCrossfadePartner(*event->track, *event, contextAtStart_);
      if (partner == nullptr) break;
      // When the menu was opened at the event's start, the partner is the one fading out; at its
      // end the roles are reversed.
      SoundEvent* outgoing = contextAtStart_ ? partner : event;
      SoundEvent* incoming = contextAtStart_ ? event : partner;
      arrangement.PerformAction(
          token, std::make_unique<EditCrossfadeCurvesAction>(outgoing, incoming, shape.first, shape.second));
      break;
    }
  }
  return true;
}
