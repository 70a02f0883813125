/*
 * Ties the Notes region kind to a factory that builds a NotesRegion. The cast relies on
 * descriptors of that kind being NotesRegionType.
 */
#include "regions/notes/notes_regions.h"

#include <memory>

#include "editor/profiles/notes_region_type.h"
#include "editor/view/region_factories.h"
#include "regions/notes/notes_region.h"
#include "regions/notes/notes_region_dialog.h"

void RegisterNotesRegion() {
  RegisterRegionView(RegionKind::kNotes, [](RegionType& descriptor) -> std::unique_ptr<Region> {
    return std::make_unique<NotesRegion>(static_cast<NotesRegionType&>(descriptor));
  });
  RegisterNotesRegionDialog();
}
