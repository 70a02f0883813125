// The ruler's right click: the menu of positions and ranges at the clicked
// time and at the edit cursor.
#include "editor/view/commands/menu_below.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "model/sequences/sequence.h"
#include "regions/ruler/time_ruler_menu.h"
#include "regions/ruler/time_ruler_region.h"

void TimeRulerRegion::ShowContextMenu(Point point) {
  EditorView* view = View();
  if (view == nullptr) return;
  RulerMenuState state;
  {
    // The lock covers only the reading of the state. It is released before the menu opens, because
    // the menu waits for the user.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Sequence* top = RangeOwner(token);
    if (top == nullptr) return;
    const std::int64_t clicked = SnapTime(token, view->ColumnTime(point.x), false);
    const TimelineServices& services = GetTimelineServices();
    // The transport's position is preferred; without that service the sequence's own play position
    // stands in.
    const std::int64_t position =
        services.transportPosition ? services.transportPosition(token, *top) : top->playPosition.load();
    if (!ReadRulerMenuState(token, *view, clicked, SnapTime(token, position, true), state)) return;
  }
  const int id = ShowMenuAt(*this, point, [&state](MenuBuilder& menu) {
    BuildRulerMenu(menu, state);
    return true;
  });
  // Zero means nothing was chosen. The cursor command is handled here, and an id that
  // ExecuteRulerMenuCommand declines goes on to RouteCommand.
  if (id == 0) return;
  if (id == ruler_menu::kSetCursor)
    LocateCursor(state.clicked);
  else if (!ExecuteRulerMenuCommand(*view, id, state))
    RouteCommand(id);
}
