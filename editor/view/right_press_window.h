#pragma once
// Whether the window manager's record of the window that took the last
// right press still names the widget's window: a drag or a popup menu that
// ended since clears it, so that their right-button release opens no
// context menu.

class Widget;

bool RightPressIsInWindowOf(const Widget& widget);
// Clears that record: a pane calls it when a drag of its own ends, so that
// the release of a right press that cancelled the drag opens no menu.
void ForgetRightPress();
