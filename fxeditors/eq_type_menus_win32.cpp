// The band-type menus on the system's popup menus. The project lock is
// held while the menu is built and while the choice is applied, never while
// the menu is open.
#include <functional>

#include "core/project_lock.h"
#include "devices/hosting/dialogs/effect_editor.h"
#include "devices/hosting/hosted_device.h"
#include "fxeditors/eq_band_commands.h"
#include "fxeditors/eq_response_view.h"
#include "fxeditors/eq_type_selector.h"
#include "gui/windows/popup_menu.h"
#include "gui/windows/window_base.h"

namespace {

using InstanceOf = std::function<HostedDevice*()>;
using MenuTracker = std::function<int(WindowBase& window, PopupMenu& menu)>;

// The menu of a band's type, run by `track`; the choice applied to the band.
void RunBandTypeMenu(Widget& owner, const InstanceOf& instanceOf, std::int32_t band, bool withDisable,
                     const MenuTracker& track) {
  auto* window = dynamic_cast<WindowBase*>(owner.Window());
  if (window == nullptr) return;
  PopupMenu menu;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    HostedDevice* instance = instanceOf();
    if (instance == nullptr) return;
    BuildEqTypeMenu(menu, EqBandTypeOfValue(instance->GetParameter(5 * band + 1)), withDisable);
  }
  const int command = track(*window, menu);
  if (command == 0) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (HostedDevice* instance = instanceOf()) ApplyEqTypeCommand(*instance, band, command);
}

}  // namespace

void EqTypeSelector::ShowMenu() {
  RunBandTypeMenu(*this, [this] { return Instance(); }, Parameter() / 5, false, [this](WindowBase& window, PopupMenu& menu) {
    SetActive(true);
    const Point at = AbsolutePosition();
    const int command = window.TrackPopupMenuBelow(menu, {at.x, at.y, RectRef().width, RectRef().height}, 0);
    SetActive(false);
    DiscardPendingClicks();
    return command;
  });
}

void EqResponseView::RunTypeMenu(std::int32_t band, Point point) {
  RunBandTypeMenu(*this, [this] { return Instance(); }, band, true, [this, point](WindowBase& window, PopupMenu& menu) {
    const Point at = AbsolutePosition();
    return window.TrackPopupMenuAt(menu, {at.x + point.x, at.y + point.y}, 0);
  });
}
