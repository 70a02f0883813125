#include "editor/view/right_press_window.h"

#include "gui/widgets/widget.h"

// Without system windows a release over an attached widget counts.
bool RightPressIsInWindowOf(const Widget& widget) { return widget.Window() != nullptr; }

void ForgetRightPress() {}
