#pragma once
// A context menu of a page's widget at a point in the widget's own
// coordinates: built through the callback, the chosen id returned (0 when
// dismissed, and always in the host tree, which has no system menus).

#include <functional>

#include "gui/widgets/widget.h"

class MenuBuilder;

int ShowPageMenuAt(Widget& widget, Point point, const std::function<void(MenuBuilder& menu)>& build);
