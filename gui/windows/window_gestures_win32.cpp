// Touch gestures of a window: the system's gesture record turned into a
// gesture event for the widget under the gesture point and its parents.
#include <windows.h>

#include "gui/widgets/widget.h"
#include "gui/widgets/window_application.h"
#include "gui/windows/gesture_events.h"
#include "gui/windows/window_base.h"
#include "gui/windows/window_manager.h"

bool WindowBase::HandleGesture(const void* gestureInfo) {
  const auto& info = *static_cast<const GESTUREINFO*>(gestureInfo);
  POINT at{info.ptsLocation.x, info.ptsLocation.y};
  if (hwnd_ != nullptr) ::ScreenToClient(static_cast<HWND>(hwnd_), &at);
  WindowManager* manager = CurrentWindowManager();
  if (manager != nullptr) manager->lastInputFromTouch = true;
  GestureInput input;
  input.id = static_cast<std::int32_t>(info.dwID);
  input.phase = info.dwFlags;
  input.argument = static_cast<std::int32_t>(static_cast<std::uint32_t>(info.ullArguments));
  input.point = {at.x, at.y};
  input.nowMs = CurrentWindowApplication().NowMs();
  GestureStart start{gestureStartMs_, gestureStart_, gestureStartArgument_};
  GestureResult result = MakeGestureEvent(input, start);
  gestureStartMs_ = start.ms;
  gestureStart_ = start.point;
  gestureStartArgument_ = start.argument;
  if (result.advancesSequence && manager != nullptr) WindowManager::Advance(manager->gestureSequence);
  switch (result.outcome) {
    case GestureOutcome::kNotHandled: return false;
    case GestureOutcome::kSwallowed: return true;
    case GestureOutcome::kSend: break;
  }
  return GestureAt(result.event);
}

bool WindowBase::GestureAt(WidgetEvent& event) {
  Widget* w = WidgetAt({event.x, event.y});
  if (w == nullptr) return false;
  event.x -= w->AbsolutePosition().x;
  event.y -= w->AbsolutePosition().y;
  return w->OfferUpwards(event, &Widget::OnGesture);
}
