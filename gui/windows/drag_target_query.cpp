// The drag's question to the window under the pointer and, when the window
// leaves it to them, to the widget under the point and its parents.
#include "gui/widgets/widget.h"
#include "gui/widgets/widget_window.h"
#include "gui/windows/drag_image.h"

namespace {

// The widget that answered the last query, when it is still the drop
// target and shown (a widget destroyed meanwhile is no drop target).
Widget* LiveDropTarget(Widget* widget) {
  return widget != nullptr && widget == Widget::DropTarget() && widget->IsShown() ? widget : nullptr;
}

}  // namespace

void DragImage::LeaveTarget() {
  WidgetWindow* window = targetWindow;
  Widget* widget = LiveDropTarget(targetWidget);
  targetWindow = nullptr;
  targetWidget = nullptr;
  if (window != nullptr && window->HasSystemWindow()) window->OnDragLeave();
  if (widget != nullptr) {
    Widget::SetDropTarget(nullptr);
    widget->OnDragLeave();
  }
  lastAnswer = kDragRefuse;
  cursorIndex = 0;
}

void DragImage::UpdateTarget(WidgetWindow* window, const WidgetEvent& event, Point screen, bool drop) {
  if (window != targetWindow) {
    if (targetWindow != nullptr) LeaveTarget();
    targetWindow = window;
    targetWidget = nullptr;
  }
  const Point client = window->ScreenToClient(screen);
  WidgetEvent asked = event;
  asked.x = client.x;
  asked.y = client.y;
  std::int32_t answer = window->OnDragOver(asked, drop, allowedEffects);
  Widget* previous = LiveDropTarget(targetWidget);
  Widget* answering = nullptr;
  if (answer == kDragAskWidgets) {
    if (Widget* found = window->WidgetAt(client)) {
      asked.x = client.x - found->AbsolutePosition().x;
      asked.y = client.y - found->AbsolutePosition().y;
      for (Widget* w = found; w != nullptr; w = w->Parent()) {
        answer = w->OnDragOver(asked, drop, allowedEffects);
        if (answer != kDragAskWidgets) {
          answering = w;
          break;
        }
        asked.x += w->RectRef().x;
        asked.y += w->RectRef().y;
      }
    }
  }
  // A previous target destroyed while the others answered is no drop
  // target any more (the destructor let go of it).
  if (previous != nullptr && Widget::DropTarget() != previous) previous = nullptr;
  Widget::SetDropTarget(answering);
  targetWidget = answering;
  if (previous != nullptr && previous != answering) previous->OnDragLeave();
  lastAnswer = answer;
  cursorIndex = DragCursorIndexOf(answer);
}
