#include "gui/windows/drag_image.h"

#include "gui/widgets/widget.h"
#include "gui/widgets/widget_window.h"
#include "gui/windows/drag_desktop.h"

namespace {

DragImage* shownDragImage = nullptr;

constexpr int kEscapeKey = 0x1B;

}  // namespace

std::int32_t DragCursorIndexOf(std::int32_t answer) noexcept {
  switch (answer) {
    case kDragMove: return 1;
    case kDragCopy: return 2;
    case kDragLink: return 3;
    default: return 0;
  }
}

void DragImage::Begin(const DragStartRequest& request) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (active) End(request.window);
  DragDesktop& desktop = CurrentDragDesktop();
  PixelSize size;
  void* made = desktop.CreateImage(request.text, request.image, size);
  if (made == nullptr) return;
  image = made;
  screenRect.width = size.width;
  screenRect.height = size.height;
  allowedEffects = request.allowedEffects;
  startPoint = request.start;
  hotSpot = request.imageOffset;
  dragging = false;
  shown = false;
  lastAnswer = kDragAskWidgets;
  cursorIndex = 0;
  active = true;
  captureWindow = request.window;
  if (captureWindow != nullptr) captureWindow->CaptureSystemMouse();
}

void DragImage::StartNow(WidgetWindow* window) {
  {
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (!active) return;
    if (!dragging && CurrentDragDesktop().BeginImageDrag(image, hotSpot)) dragging = true;
  }
  WidgetEvent event{kEventMouseMove, kEventLeftHeld, -1, -1};
  if (window != nullptr) {
    event.flags |= window->ModifierFlags();
    Point at;
    if (window->CursorClientPosition(at)) {
      event.x = at.x;
      event.y = at.y;
    }
  }
  OnMouseMove(window, event);
}

void DragImage::End(WidgetWindow* window) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (!active) return;
  DragDesktop& desktop = CurrentDragDesktop();
  if (dragging) {
    if (shown) {
      desktop.HideImage();
      shown = false;
    }
    desktop.EndImageDrag();
    dragging = false;
  }
  desktop.DestroyImage(image);
  image = nullptr;
  active = false;
  // The capture is the source's; a key or a cancel may come through
  // another window.
  WidgetWindow* holder = captureWindow != nullptr ? captureWindow : window;
  captureWindow = nullptr;
  if (holder != nullptr && holder->HoldsSystemCapture()) holder->ReleaseSystemMouse();
  targetWindow = nullptr;
  targetWidget = nullptr;
  Widget::SetDropTarget(nullptr);
}

void DragImage::Cancel(WidgetWindow* window) {
  if (!active) return;
  if (dragging && targetWindow != nullptr) LeaveTarget();
  End(window);
  if (window != nullptr) window->UpdateCursor();
}

void DragImage::OnMouseMove(WidgetWindow* window, const WidgetEvent& event) {
  if (!active) return;
  // The release went elsewhere: nothing was dropped.
  if ((event.flags & kEventLeftHeld) == 0 && window != nullptr && window->HoldsSystemCapture()) {
    Cancel(window);
    return;
  }
  DragDesktop& desktop = CurrentDragDesktop();
  std::unique_lock<std::recursive_mutex> hold(lock);
  if (!dragging) {
    if (startPoint.x >= 0 && !IsOutsideCentredRect(startPoint, desktop.DragRectangle(), {event.x, event.y})) return;
    if (!desktop.BeginImageDrag(image, hotSpot)) return;
    dragging = true;
  }
  Point at{screenRect.x, screenRect.y};
  if (!desktop.CursorPosition(at) && window != nullptr) at = window->ClientToScreen({event.x, event.y});
  screenRect.x = at.x;
  screenRect.y = at.y;
  const std::int32_t before = cursorIndex;
  bool cursorDue = false;
  if (shown) {
    desktop.MoveImage(at);
  } else {
    if (!desktop.ShowImage(at)) return;
    shown = true;
    desktop.MoveImage(at);
    cursorIndex = 0;
    cursorDue = true;
  }
  hold.unlock();
  AskWindowUnderPointer(event, at);
  if (cursorDue || cursorIndex != before) SetCursorOfAnswer();
}

void DragImage::AskWindowUnderPointer(const WidgetEvent& event, Point screen) {
  if (WidgetWindow* under = CurrentDragDesktop().WindowAt(screen)) {
    UpdateTarget(under, event, screen, false);
    return;
  }
  // Over a foreign window or the desktop: nothing takes the drop, and the
  // last target shows no drop place any more.
  if (targetWindow != nullptr) LeaveTarget();
  lastAnswer = kDragRefuse;
  cursorIndex = 0;
}

bool DragImage::OnMouseButton(WidgetWindow* window, const WidgetEvent& event) {
  if (!active) return false;
  const bool released = (event.flags & kEventReleased) != 0;
  if (event.code == kEventLeftButton && released) {
    bool decided = false;
    if (dragging) {
      const Point screen = window != nullptr ? window->ClientToScreen({event.x, event.y}) : Point{event.x, event.y};
      if (WidgetWindow* under = CurrentDragDesktop().WindowAt(screen)) {
        UpdateTarget(under, event, screen, true);
        decided = lastAnswer != kDragAskWidgets;
      }
    }
    End(window);
    if (window != nullptr) window->UpdateCursor();
    return decided;
  }
  if (event.code == kEventRightButton && !released) {
    Cancel(window);
    return true;
  }
  return false;
}

bool DragImage::OnKey(WidgetWindow* window, int virtualKey, int keyFlags) {
  if (!active) return false;
  if (virtualKey == kEscapeKey) {
    if ((keyFlags & (kKeyReleased | kKeyRepeat)) == 0) Cancel(window);
    return true;
  }
  if (dragging && (keyFlags & kKeyRepeat) == 0) AskAgainAtCursor();
  return false;
}

void DragImage::OnCaptureLost(WidgetWindow* window) {
  if (active && window != nullptr && window == captureWindow) Cancel(window);
}

void DragImage::AskAgainAtCursor() {
  if (!active || !dragging || targetWindow == nullptr) return;
  DragDesktop& desktop = CurrentDragDesktop();
  Point at;
  if (!desktop.CursorPosition(at)) return;
  const WidgetEvent event{kEventMouseMove, desktop.Modifiers() | kEventLeftHeld, 0, 0};
  UpdateTarget(targetWindow, event, at, false);
  SetCursorOfAnswer();
}

void DragImage::SetCursorOfAnswer() {
  void* cursor = nullptr;
  {
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (cursorIndex >= 0 && cursorIndex < 4) cursor = cursors[cursorIndex];
  }
  CurrentDragDesktop().SetCursor(cursor);
}

void* DragImage::DragCursor() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (!active || !dragging || cursorIndex < 0 || cursorIndex > 3) return nullptr;
  return cursors[cursorIndex];
}

void DragImage::ForgetWindow(const WidgetWindow* window) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (captureWindow == window) captureWindow = nullptr;
  if (targetWindow != window) return;
  targetWindow = nullptr;
  targetWidget = nullptr;
}

Rect DragImage::ImageRectOnScreen() const {
  return {screenRect.x - hotSpot.x, screenRect.y - hotSpot.y, screenRect.width, screenRect.height};
}

bool DragImage::HideIfCovering(const Rect& rect) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (!shown || !CurrentDragDesktop().PaintingOverwritesImage()) return false;
  Rect meet = ImageRectOnScreen();
  if (!IntersectRect(meet, rect)) return false;
  CurrentDragDesktop().HideImage();
  shown = false;
  return true;
}

void DragImage::ShowAgainIfDragging() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (!active || !dragging || shown) return;
  if (CurrentDragDesktop().ShowImage({screenRect.x, screenRect.y})) shown = true;
}

DragImage* CurrentDragImage() noexcept { return shownDragImage; }

std::shared_ptr<DragImage> MakeCurrentDragImage() {
  std::shared_ptr<DragImage> image(new DragImage, [](DragImage* d) {
    if (shownDragImage == d) {
      shownDragImage = nullptr;
      if (CurrentDragImageOverlay() == d) SetDragImageOverlay(nullptr);
    }
    delete d;
  });
  shownDragImage = image.get();
  SetDragImageOverlay(image.get());
  return image;
}
