#pragma once
// Widgets and windows hand a button event to one of ten slots: by button,
// the up slot when the event is a release, else the down slot (so a double
// click reaches the down slot).

#include "gui/widgets/widget_event.h"

template <class Target>
bool DispatchMouseButton(Target& target, WidgetEvent& event) {
  const bool up = (event.flags & kEventReleased) != 0;
  switch (event.code) {
    case kEventLeftButton:
      return up ? target.OnLeftUp(event) : target.OnLeftDown(event);
    case kEventRightButton:
      return up ? target.OnRightUp(event) : target.OnRightDown(event);
    case kEventMiddleButton:
      return up ? target.OnMiddleUp(event) : target.OnMiddleDown(event);
    case kEventX1Button:
      return up ? target.OnX1Up(event) : target.OnX1Down(event);
    case kEventX2Button:
      return up ? target.OnX2Up(event) : target.OnX2Down(event);
    default:
      return false;
  }
}
