#include "gui/scrolling/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "gui/scrolling/scroll_input.h"
#include "gui/skin/skin_bitmaps.h"

ScrollBar::ScrollBar() {
  SkinBitmaps& skin = ProgramSkin();
  startIcon = &skin.plusTiny;
  endIcon = &skin.minusTiny;
  InvalidateAll();
}

ScrollBar::~ScrollBar() = default;

bool ScrollBar::OnLeftDown(WidgetEvent& event) {
  if ((event.flags & kEventCtrl) != 0 && OnCtrlPress(event)) return true;
  return ScrollBarBase::OnLeftDown(event);
}

bool ScrollBar::OnLeftUp(WidgetEvent& event) {
  if (PressedPart() == kScrollThumb && returnToZero) SetPosition(0);
  return ScrollBarBase::OnLeftUp(event);
}

bool ScrollBar::OnRightDown(WidgetEvent& event) {
  if (PressedPart() == kScrollThumb) {
    if (Position() != positionAtChange_) {
      SetPosition(positionAtChange_);
      OnChanged();
    }
    if (returnToZero) SetPosition(0);
    CurrentScrollInput().ForgetRightPressWindow();
  }
  return ScrollBarBase::OnRightDown(event);
}

void ScrollBar::BeginChange() { positionAtChange_ = Position(); }

void ScrollBar::StepTo(std::int64_t wanted) {
  wanted = Clamp(wanted);
  if (wanted == Position()) return;
  BeginChange();
  StorePosition(wanted);
  OnChanged();
  if (returnToZero) SetPosition(0);
}

void ScrollBar::LineUp() { StepTo(Position() - lineStep); }
void ScrollBar::LineDown() { StepTo(Position() + lineStep); }
void ScrollBar::PageUp() { LineUp(); }
void ScrollBar::PageDown() { LineDown(); }

void ScrollBar::ScrollByNotches(float notches) {
  const double wanted = std::trunc(static_cast<double>(Position()) - static_cast<double>(notches));
  StepTo(static_cast<std::int64_t>(
      std::clamp(wanted, static_cast<double>(Minimum()), static_cast<double>(Maximum()))));
}
