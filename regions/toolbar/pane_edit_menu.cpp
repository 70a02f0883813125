/*
 * Checks that a point lies in the pane's time area, builds the menu under a shared project hold
 * and routes the chosen command.
 */
#include "regions/toolbar/pane_edit_menu.h"

#include "editor/view/commands/menu_below.h"
#include "editor/view/editor_view.h"
#include "editor/view/region.h"
#include "gui/windows/menu_builder.h"
#include "regions/toolbar/edit_context_menu.h"

void ShowPaneEditMenu(Region& pane, Point point, const PaneMenuItems& ownItems) {
  EditorView* view = pane.View();
  if (view == nullptr) return;
  const int first = view->FirstColumn();
  // The right and bottom edges are exclusive: a first column of 100 and a width of 500 accept x
  // from 100 to 599.
  if (point.x < first || point.x >= first + view->TimeAreaWidth() || point.y < 0 || point.y >= pane.RectRef().height)
    return;
  const int chosen = ShowMenuAt(pane, point, [&](MenuBuilder& menu) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    BuildEditContextMenu(*view, token, true, false, menu);
    if (ownItems) ownItems(token, menu);
    return true;
  });
  // A result of 0 carries no command, so nothing is routed.
  if (chosen != 0 && !pane.HandleCommand(chosen)) pane.RouteCommand(chosen);
}
