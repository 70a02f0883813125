#include "editor/view/region_properties_dialogs.h"

#include <array>

#include "editor/profiles/region_kinds.h"
#include "gui/windows/modal_dialog.h"

namespace {

std::array<RegionPropertiesDialogMaker, kRegionKindCount + 1> dialogMakers;

bool IsKnownKind(int id) { return id >= 1 && id <= kRegionKindCount; }

}  // namespace

void RegisterRegionPropertiesDialog(RegionKind kind, RegionPropertiesDialogMaker maker) {
  const int id = static_cast<int>(kind);
  if (IsKnownKind(id)) dialogMakers[static_cast<std::size_t>(id)] = std::move(maker);
}

std::unique_ptr<ModalDialog> RegionPropertiesDialogFactory(RegionType& descriptor) {
  const int id = static_cast<int>(descriptor.TypeId());
  if (!IsKnownKind(id) || !dialogMakers[static_cast<std::size_t>(id)]) return nullptr;
  return dialogMakers[static_cast<std::size_t>(id)](descriptor);
}
