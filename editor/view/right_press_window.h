#pragma once
// Whether the window manager's record of the window that took the last
// right press still names the widget's window: a drag or a popup menu that
// ended since clears it, so that their right-button release opens no
// context menu.

class Widget;

bool RightPressIsInWindowOf(const Widget& widget);
