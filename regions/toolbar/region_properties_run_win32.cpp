/*
 * Builds the dialog that belongs to the descriptor, runs it modally and turns its result code into
 * accepted or not.
 */
#include "editor/view/region_properties_dialogs.h"
#include "gui/widgets/widget.h"
#include "gui/windows/modal_dialog.h"
#include "gui/windows/window_base.h"
#include "regions/toolbar/region_properties_run.h"

namespace {

constexpr int kAccepted = 1;

}  // namespace

bool RunRegionProperties(RegionType& descriptor, Widget& owner) {
  std::unique_ptr<ModalDialog> dialog = RegionPropertiesDialogFactory(descriptor);
  // A descriptor without a dialog counts as not accepted.
  if (dialog == nullptr) return false;
  return RunModalDialog(*dialog, dynamic_cast<WindowBase*>(owner.Window())) == kAccepted;
}
