#pragma once
// Whether dragged objects may be moved under a new parent: each one must
// belong to the parent's project and be neither the parent nor one of its
// ancestors (a folder never goes into its own descendant). Entries whose
// object died during the drag are skipped; at least one object must remain.

#include <memory>
#include <vector>

#include "gui/views/selected_object_entry.h"

bool CanMoveObjectsUnder(DatabaseObject& newParent, const std::vector<std::unique_ptr<SelectedObjectEntry>>& dragged);
