// The list's mouse, wheel, pan and key handling.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/scrolling/list_control.h"
#include "gui/scrolling/scroll_input.h"

namespace {

constexpr int kListModifiers = kKeyShift | kKeyCtrl;

}  // namespace

bool ListControl::OnMouseButton(WidgetEvent& event) {
  const bool touch = (event.flags & kEventFromTouch) != 0;
  if (touch != touchMode_) {
    touchMode_ = touch;
    OnResized();
  }
  return Widget::OnMouseButton(event);
}

bool ListControl::OnLeftDown(WidgetEvent& event) {
  const std::int32_t oldFocus = focusRow_;
  const std::int32_t oldCurrent = currentRow_;
  ScrollToRow(RowAt(event.y));
  if (focusRow_ != oldFocus) OnFocusMoved(focusRow_);
  switch (static_cast<int>(event.flags) & kListModifiers) {
    case 0:
      if (multiSelect) {
        if (IsRowSelected(focusRow_))
          deferredPress_ = CurrentScrollInput().LeftPressCount();
        else
          SelectRow(focusRow_, true);
      }
      SetCurrentRow(focusRow_);
      break;
    case kKeyCtrl:
      ToggleFocusRowAsAnchor();
      break;
    case kKeyCtrl | kKeyShift:
      SelectRange(focusRow_, true);
      break;
    default:
      SelectRange(focusRow_, false);
      break;
  }
  if (currentRow_ != oldCurrent) OnCurrentMoved();
  return true;
}

void ListControl::ToggleFocusRowAsAnchor() {
  SetRowState(focusRow_, !IsRowSelected(focusRow_), true);
  SetCurrentRow(focusRow_);
}

bool ListControl::OnLeftUp(WidgetEvent& event) {
  if (!multiSelect) return true;
  if (deferredPress_ != 0 && deferredPress_ == CurrentScrollInput().LeftPressCount() &&
      RowAt(event.y) == focusRow_) {
    if ((event.flags & kEventCtrl) != 0)
      SetRowState(focusRow_, !IsRowSelected(focusRow_), false);
    else
      SelectRow(focusRow_, false);
  }
  deferredPress_ = 0;
  return true;
}

bool ListControl::OnWheel(WidgetEvent& event) {
  if (touchMode_) {
    touchMode_ = false;
    OnResized();
  }
  if ((event.flags & kEventAlt) != 0) return false;
  if (ContentHeight() <= RectRef().height) return false;
  const double wanted = std::trunc(scrollOffset_ - event.data2 * kWheelRows * rowHeight_);
  SetScrollPosition(static_cast<std::int32_t>(std::clamp(wanted, -1.0, 2147483647.0)));
  return true;
}

bool ListControl::OnGesture(WidgetEvent& event) {
  if (event.code != kEventPan) return event.code == kEventZoom;
  ScrollInputSource& input = CurrentScrollInput();
  if ((event.flags & kEventGestureBegins) != 0) {
    panGesture_ = input.GestureSequence();
    panStartOffset_ = scrollOffset_;
    panStartPoint_ = {event.x, event.y};
    panning_ = false;
    if (Captured() == nullptr) SetCapture();
    if (!touchMode_) {
      touchMode_ = true;
      OnResized();
    }
  }
  if (panGesture_ == 0 || panGesture_ != input.GestureSequence()) return false;
  const std::int32_t dx = event.x - panStartPoint_.x;
  const std::int32_t dy = event.y - panStartPoint_.y;
  if (!panning_ && std::abs(dy) > kPanThreshold && std::abs(dy) >= std::abs(dx)) panning_ = true;
  if (panning_) {
    if (Captured() != this) SetCapture();
    SetScrollPosition(panStartOffset_ - dy);
    Show();
  }
  if ((event.flags & kEventReleased) != 0) {
    ReleaseCapture();
    panGesture_ = 0;
  }
  return true;
}

bool ListControl::OnSpace(int keyFlags) {
  if (!multiSelect) return false;
  const std::int32_t oldCurrent = currentRow_;
  switch (keyFlags & kListModifiers) {
    case 0:
      SetRowState(focusRow_, true, true);
      break;
    case kKeyCtrl:
      ToggleFocusRowAsAnchor();
      break;
    case kKeyCtrl | kKeyShift:
      SelectRow(focusRow_, true);
      SetCurrentRow(focusRow_);
      break;
    default:
      SelectRange(focusRow_, false);
      break;
  }
  if (currentRow_ != oldCurrent) OnCurrentMoved();
  return true;
}

void ListControl::MoveFocus(std::int32_t row, int keyFlags) {
  const std::int32_t oldFocus = focusRow_;
  const std::int32_t oldCurrent = currentRow_;
  ScrollToRow(row);
  if (focusRow_ != oldFocus) OnFocusMoved(focusRow_);
  switch (keyFlags & kListModifiers) {
    case 0:
      SelectRow(focusRow_, true);
      SetCurrentRow(focusRow_);
      if (currentRow_ != oldCurrent) OnCurrentMoved();
      break;
    case kKeyShift:
      SelectRange(focusRow_, false);
      break;
    case kKeyCtrl | kKeyShift:
      SelectRange(focusRow_, true);
      break;
    default:
      break;  // Ctrl: the focus moves alone
  }
}

bool ListControl::OnKey(int virtualKey, int keyFlags) {
  if ((keyFlags & kKeyReleased) != 0) return false;
  const std::int32_t count = RowCount();
  // A page is the rows that fit less one, and at least one row.
  const std::int32_t pageRows = std::max(RectRef().height / rowHeight_ - 1, 1);
  switch (virtualKey) {
    case kListKeySpace:
      return OnSpace(keyFlags);
    case kListKeyPageUp:
      if (focusRow_ > 0) MoveFocus(focusRow_ - pageRows, keyFlags);
      return true;
    case kListKeyPageDown:
      if (focusRow_ + 1 < count) MoveFocus(focusRow_ + pageRows, keyFlags);
      return true;
    case kListKeyEnd:
      if (count > 0) MoveFocus(count - 1, keyFlags);
      return true;
    case kListKeyHome:
      MoveFocus(0, keyFlags);
      return true;
    case kListKeyUp:
      if (focusRow_ >= 1) MoveFocus(focusRow_ - 1, keyFlags);
      return true;
    case kListKeyDown:
      if (focusRow_ + 1 < count) MoveFocus(focusRow_ + 1, keyFlags);
      return true;
    default:
      return false;
  }
}

bool ListControl::HandleEvent(WidgetEvent& event) {
  if (event.code == kEventScrollChanged && event.data1 == reinterpret_cast<std::uintptr_t>(&scrollBar_)) {
    SetScrollPosition(static_cast<std::int32_t>(scrollBar_.Position()));
    return true;
  }
  if (event.code == kEventMetricsChanged) OnResized();
  return false;
}
