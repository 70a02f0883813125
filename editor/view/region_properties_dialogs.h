#pragma once
// The registry that turns a region descriptor into its properties dialog
// (windows tree): each region kind registers its maker from its own
// library when the program starts; the dialog edits the descriptor in
// place when the user accepts it. A kind without a registered dialog has
// none.

#include <functional>
#include <memory>

#include "editor/profiles/region_type.h"

class ModalDialog;

using RegionPropertiesDialogMaker = std::function<std::unique_ptr<ModalDialog>(RegionType& descriptor)>;

// Replaces the kind's maker (an empty one removes it); ids outside 1..14
// are ignored.
void RegisterRegionPropertiesDialog(RegionKind kind, RegionPropertiesDialogMaker maker);
// The kind's dialog on the descriptor, or none.
std::unique_ptr<ModalDialog> RegionPropertiesDialogFactory(RegionType& descriptor);
