/*
 * Makes the Embedded Editor pane available by storing its animation setting and registering a
 * factory that builds it from its descriptor.
 */
#include "regions/embedded/embedded_regions.h"

#include <memory>
#include <utility>

#include "editor/profiles/embedded_editor_region_type.h"
#include "editor/view/region_factories.h"
#include "regions/embedded/embedded_editor_region.h"

void RegisterEmbeddedEditorRegion(std::function<bool()> animations) {
  EmbeddedEditorRegion::SetAnimationsSetting(std::move(animations));
  RegisterRegionView(RegionKind::kEmbeddedEditor, [](RegionType& descriptor) -> std::unique_ptr<Region> {
    // The unchecked cast relies on descriptors of this kind having this type.
    return std::make_unique<EmbeddedEditorRegion>(static_cast<EmbeddedEditorRegionType&>(descriptor));
  });
}
