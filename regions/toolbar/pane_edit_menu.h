#pragma once
// The context menu of a pane on the time axis: the shared Edit menu with
// the pane's own items after it, shown at a point of the pane's time area
// (nothing elsewhere); the chosen command goes to the pane first, then on
// through its window's command routing.

#include <functional>

#include "core/project_lock.h"
#include "gui/geometry/rect.h"

class MenuBuilder;
class Region;

using PaneMenuItems = std::function<void(LockToken&, MenuBuilder&)>;

void ShowPaneEditMenu(Region& pane, Point point, const PaneMenuItems& ownItems = {});
