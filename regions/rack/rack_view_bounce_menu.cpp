// The selector of a bounce row (a bounce track playing no device): a plain
// click opens the bounce menu of the chain's bounce track below it; the
// chosen command goes to the track menu, else to the editor view.
#include "core/project_lock.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/view/editor_view.h"
#include "editor/view/right_press_window.h"
#include "gui/windows/menu_builder.h"
#include "model/tracks/track.h"
#include "regions/rack/rack_view.h"

bool RackView::ShowBounceMenu(int rowIndex) {
  RackRow& row = Row(rowIndex);
  const MenuBuild build = [&](MenuBuilder& menu) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Track* track = RowTrack(rowIndex);
    if (track == nullptr) return false;
    TrackMenu::AddBounceItems(menu, token, track->GetArrangement(), track->FindBounceTrack());
    return true;
  };
  const int chosen = showMenuBelow ? showMenuBelow(row.selector, build) : ShowMenuBelow(row.selector, build);
  ForgetRightPress();
  if (chosen == 0 || view_ == nullptr) return true;
  if (!TrackMenu::Execute(*view_, chosen, row.track)) view_->RouteCommand(chosen);
  if (changed) changed();
  return true;
}
