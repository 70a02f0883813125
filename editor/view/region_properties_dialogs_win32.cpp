/*
 * Keeps one dialog maker per region kind and runs it on the descriptor; an unknown id, a missing
 * maker and a maker that returns null all give null.
 */
#include "editor/view/region_properties_dialogs.h"

#include "editor/view/region_kind_registry.h"
#include "gui/windows/modal_dialog.h"

namespace {
RegionKindRegistry<RegionPropertiesDialogMaker> dialogMakers;
}  // namespace

void RegisterRegionPropertiesDialog(RegionKind kind, RegionPropertiesDialogMaker maker) {
  dialogMakers.Set(kind, std::move(maker));
}

std::unique_ptr<ModalDialog> RegionPropertiesDialogFactory(RegionType& descriptor) {
  const RegionPropertiesDialogMaker* maker = dialogMakers.Find(descriptor.TypeId());
  return maker != nullptr ? (*maker)(descriptor) : nullptr;
}
