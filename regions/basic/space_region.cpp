/*
 * The Space pane's behaviour apart from its painting. It searches the host's region list for the
 * panes above and below, and from their kinds decides whether to continue the side column or act
 * as a separator between rulers; nothing is cached, so the answers follow the current list.
 * Whether it is a drag handle selects the cursor and what a press does.
 */
#include "regions/basic/space_region.h"

#include <algorithm>

#include "editor/profiles/space_region_type.h"
#include "editor/view/editor_view.h"
#include "gui/skin/skin_bitmaps.h"

namespace {

bool IsTimelineKind(RegionKind kind) {
  // The ranges rest on the numeric values of RegionKind, so renumbering that enum changes which
  // panes count here.
  const int id = static_cast<int>(kind);
  return (id >= 3 && id <= 7) || (id >= 10 && id <= 13);
}

bool IsOtherKind(RegionKind kind) {
  return kind == RegionKind::kEmbeddedEditor || kind == RegionKind::kMixer || kind == RegionKind::kEventList;
}

// A space used as a drag handle is not plain, so a search that skips plain spaces stops at it.
bool IsPlainSpace(const Region& region) {
  const RegionType* d = region.Descriptor();
  return d != nullptr && d->TypeId() == RegionKind::kSpace && !static_cast<const SpaceRegionType*>(d)->useAsDrag;
}

// The kind of the pane step places away (-1 above, +1 below), skipping
// plain spaces when asked; none past the ends.
const RegionType* Neighbour(const Region& region, int step, bool skipPlainSpaces) {
  const TimelineView* host = region.Host();
  if (host == nullptr) return nullptr;
  const auto& regions = host->GetRegions();
  const auto at = std::find_if(regions.begin(), regions.end(), [&](const auto& r) { return r.get() == &region; });
  if (at == regions.end()) return nullptr;
  // The index is signed, so a step up from the first pane gives -1 and ends the loop. The
  // descriptor returned may itself be null, which callers test for.
  for (auto i = (at - regions.begin()) + step; i >= 0 && i < static_cast<std::ptrdiff_t>(regions.size()); i += step) {
    const Region& other = *regions[static_cast<std::size_t>(i)];
    if (skipPlainSpaces && IsPlainSpace(other)) continue;
    return other.Descriptor();
  }
  return nullptr;
}

bool IsRuler(const RegionType* d) {
  return d != nullptr && (d->TypeId() == RegionKind::kTimeRuler || d->TypeId() == RegionKind::kNavigator ||
                          d->TypeId() == RegionKind::kFormat);
}

}  // namespace

SpaceRegion::SpaceRegion(SpaceRegionType& descriptor) : Region(descriptor) {}

const SpaceRegionType* SpaceRegion::Space() const noexcept {
  return static_cast<const SpaceRegionType*>(Descriptor());
}

bool SpaceRegion::IsDragHandle() const noexcept { return Space() != nullptr && Space()->useAsDrag; }

bool SpaceRegion::ContinuesSideColumn() const {
  const RegionType* above = Neighbour(*this, -1, true);
  // With a timeline pane above and a Mixer below, both flags are true and the column is not
  // continued.
  const RegionType* below = Neighbour(*this, +1, true);
  const bool timeline = (above != nullptr && IsTimelineKind(above->TypeId())) ||
                        (below != nullptr && IsTimelineKind(below->TypeId()));
  const bool other = (above != nullptr && IsOtherKind(above->TypeId())) ||
                     (below != nullptr && IsOtherKind(below->TypeId()));
  return timeline && !other;
}

bool SpaceRegion::BetweenRulers() const {
  // Plain spaces are not skipped here, so of two spaces stacked between rulers neither qualifies.
  return IsRuler(Neighbour(*this, -1, false)) && IsRuler(Neighbour(*this, +1, false));
}

bool SpaceRegion::UpdateCursor(Point) {
  cursor = &ProgramSkin().cursors[IsDragHandle() ? kCursorSizeUpDown : kCursorArrow];
  return true;
}

bool SpaceRegion::OnLeftDown(WidgetEvent& event) {
  // Adding the pane's top turns the event's row into the coordinates the pane's own rectangle
  // uses.
  if (IsDragHandle() && Host() != nullptr) Host()->BeginSplitterDrag(*this, RectRef().y + event.y);
  return true;
}
