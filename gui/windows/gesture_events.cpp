#include "gui/windows/gesture_events.h"

double GestureAngle(std::int64_t argument) {
  return static_cast<double>(argument) / 65535.0 * 4.0 * 3.14159265 - 6.2831853;
}

GestureResult MakeGestureEvent(const GestureInput& input, GestureStart& start) {
  GestureResult result;
  if (input.id == kGestureBegin || input.id == kGestureEnd) return result;
  result.outcome = GestureOutcome::kSend;
  WidgetEvent& e = result.event;
  e.flags = kEventFromTouch;
  e.x = input.point.x;
  e.y = input.point.y;
  const bool begins = (input.phase & kGesturePhaseBegin) != 0;
  const bool ends = (input.phase & kGesturePhaseEnd) != 0;
  const auto remember = [&](bool withArgument) {
    start.ms = input.nowMs;
    start.point = input.point;
    if (withArgument) start.argument = input.argument;
    result.advancesSequence = true;
  };
  switch (input.id) {
    case kGestureZoom:
      e.code = kEventZoom;
      if (begins) {
        e.flags |= kEventGestureBegins;
        remember(true);
        e.data2 = 1.0;
      } else {
        if (ends) e.flags |= kEventReleased;
        // A zero start distance gives no scale: the zoom stays at 1.
        e.data2 = start.argument != 0 ? static_cast<double>(input.argument) / start.argument : 1.0;
      }
      break;
    case kGesturePan:
      e.code = kEventPan;
      if (begins) {
        e.flags |= kEventGestureBegins;
        if (input.argument != 0) e.flags |= kEventPanApart;
        remember(false);
      } else {
        if ((input.phase & kGesturePhaseInertia) != 0) e.flags |= kEventGestureInertia;
        if (ends) e.flags |= kEventReleased;
        if (input.argument != 0) e.flags |= kEventPanApart;
      }
      break;
    case kGestureRotate:
      e.code = kEventRotate;
      if (begins) {
        e.flags |= kEventGestureBegins;
        remember(true);
        e.data2 = GestureAngle(input.argument);
      } else {
        if (ends) e.flags |= kEventReleased;
        e.data2 = GestureAngle(static_cast<std::int64_t>(start.argument) + input.argument);
      }
      break;
    case kGestureTwoFingerTap:
      e.code = kEventTwoFingerTap;
      remember(false);
      break;
    case kGesturePressAndTap:
      if (!begins) {
        result.outcome = GestureOutcome::kSwallowed;
        break;
      }
      e.code = kEventPressAndTap;
      remember(false);
      break;
    default:
      result.outcome = GestureOutcome::kSwallowed;
      break;
  }
  return result;
}
