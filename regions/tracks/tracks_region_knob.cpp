// The value knob of a parameter label in the Tracks pane: a press on it
// with Ctrl puts the parameter's default back; a drag turns it, right and
// up raising the value, as one live step that a right press takes back.
#include <algorithm>
#include <memory>

#include "actions/properties/event_property_actions.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/sequences/undo_history.h"
#include "regions/tracks/label_knob.h"
#include "regions/tracks/tracks_region.h"

// Turns a parameter event's value through the knob on its label. A press inside the knob's circle
// either restores the default or starts a captured drag, storing the event and the knob's range in
// mouse_. DragKnob then performs one action on the first move and reworks that same action on
// later ones, so the drag stays a single undo step.
bool TracksRegion::PressKnob(EventZone& zone, WidgetEvent& event) {
  if (zone.Kind() != EventZoneKind::kParameterLabel || zone.GetEvent() == nullptr) return false;
  const std::optional<LabelKnob> knob = LabelKnobOf(zone.rect, LabelKnobBandTop());
  if (!knob) return false;
  // Squared distances in 64 bits need no root: with radius 8, an offset of 6 and 6 gives 72
  // against 64 and misses, while 5 and 6 gives 61 and hits.
  const std::int64_t dx = event.x - knob->center.x, dy = event.y - knob->center.y;
  if (dx * dx + dy * dy > std::int64_t(knob->radius) * knob->radius) return false;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangement(token);
  auto* pressed = static_cast<ParamEvent*>(zone.GetEvent());
  const Parameter* parameter = KnobParameter(*pressed);
  if (arrangement == nullptr || parameter == nullptr) return false;
  if ((event.flags & kEventCtrl) != 0) {
    // A value already at its default adds no undo step, though the press is still used up.
    if (pressed->value != parameter->GetDefault()) {
      auto action = std::make_unique<EditParameterEventAction>(pressed);
      action->SetNewValue(static_cast<std::uint32_t>(parameter->GetDefault()));
      arrangement->PerformAction(token, std::move(action));
    }
    mouse_.pressed = nullptr;
    return true;
  }
  const Point point{event.x, event.y};
  mouse_.pressed = pressed;
  mouse_.pressPoint = point;
  mouse_.knob.SetRange(*parameter, pressed->value);
  mouse_.knob.directDrag = (event.flags & kEventShift) != 0;
  // A stored value outside the knob's range starts the drag from the nearest end.
  mouse_.knob.BeginDrag(point, std::clamp(pressed->value, mouse_.knob.minimum, mouse_.knob.maximum));
  mouse_.activeAtPress = true;
  dragMode = tracks_drag::kKnob;
  SetCapture();
  Widget::SetDragOrigin(point);
  SetDragging(true);
  return true;
}

void TracksRegion::DragKnob(Point point) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = EditedArrangement(token);
  // The event can go away between moves, so it is checked again before the cast.
  if (arrangement == nullptr || !IsPressedEventInView() || KnobParameter(*mouse_.pressed) == nullptr) {
    token.Release();
    mouse_.Clear();
    CancelDrag();
    return;
  }
  auto* pressed = static_cast<ParamEvent*>(mouse_.pressed);
  UndoHistory& history = arrangement->History();
  // A changed stamp means the history has moved on since the live step, so the pointer is dropped
  // without being followed and a new step begins.
  if (mouse_.liveKnob != nullptr && history.CurrentStamp() != mouse_.liveStamp) mouse_.liveKnob = nullptr;
  const std::int32_t value = mouse_.knob.ValueFromDrag(point);
  if (mouse_.liveKnob == nullptr) {
    auto action = std::make_unique<EditParameterEventAction>(pressed);
    action->SetNewValue(static_cast<std::uint32_t>(value));
    // Ownership passes to the arrangement below; only this plain pointer stays for later moves.
    EditParameterEventAction* live = action.get();
    if (!arrangement->PerformAction(token, std::move(action))) return;
    mouse_.liveKnob = live;
    mouse_.liveStamp = history.CurrentStamp();
    return;
  }
  if (value == pressed->value) return;
  mouse_.liveKnob->SetNewValue(static_cast<std::uint32_t>(value));
  mouse_.liveKnob->DoRedo(token, *arrangement);
}
