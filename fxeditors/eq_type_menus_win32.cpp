// The band-type menus on the system's popup menus. The project lock is
// held while the menu is built and while the choice is applied, never while
// the menu is open.
#include "core/project_lock.h"
#include "devices/hosting/dialogs/effect_editor.h"
#include "devices/hosting/hosted_device.h"
#include "fxeditors/eq_band_commands.h"
#include "fxeditors/eq_response_view.h"
#include "fxeditors/eq_type_selector.h"
#include "gui/windows/popup_menu.h"
#include "gui/windows/window_base.h"

void EqTypeSelector::ShowMenu() {
  auto* window = dynamic_cast<WindowBase*>(Window());
  if (window == nullptr) return;
  PopupMenu menu;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    HostedDevice* instance = Instance();
    if (instance == nullptr) return;
    BuildEqTypeMenu(menu, EqBandTypeOfValue(instance->GetParameter(Parameter())), false);
  }
  SetActive(true);
  const Point at = AbsolutePosition();
  const int command = window->TrackPopupMenuBelow(menu, {at.x, at.y, RectRef().width, RectRef().height}, 0);
  SetActive(false);
  DiscardPendingClicks();
  if (command == 0) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (HostedDevice* instance = Instance())
    instance->SetParameter(Parameter(), EqBandTypeValue(CommandToEqBandType(command)));
}

void EqResponseView::RunTypeMenu(std::int32_t band, Point point) {
  auto* window = dynamic_cast<WindowBase*>(Window());
  if (window == nullptr) return;
  PopupMenu menu;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    HostedDevice* instance = Instance();
    if (instance == nullptr) return;
    BuildEqTypeMenu(menu, EqBandTypeOfValue(instance->GetParameter(5 * band + 1)), true);
  }
  const Point at = AbsolutePosition();
  const int command = window->TrackPopupMenuAt(menu, {at.x + point.x, at.y + point.y}, 0);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (HostedDevice* instance = Instance()) ApplyEqTypeCommand(*instance, band, command);
}
