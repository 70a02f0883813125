/*
 * Ties one pane to its descriptor and to the view that stacks it. Showing the pane connects its
 * rebuild callback to the change signals and posts a first rebuild, while hiding it drops the
 * connections; the rebuild itself goes through RebuildThunk. Drag feedback lives in the host's
 * highlight, which records an owner, so reading or emptying it checks first that this region set
 * it. Recess queries walk the host's stack and, at its end, go on into an enclosing embedded
 * region.
 */
#include "editor/view/region.h"

#include <algorithm>

#include "editor/profiles/region_type.h"
#include "editor/profiles/space_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/right_press_window.h"
#include "editor/view/timeline_view.h"
#include "gui/scrolling/drop_highlight.h"
#include "gui/widgets/widget_event.h"

Region::Region(RegionType& descriptor) : preferredHeight(descriptor.lastHeight) {
  descriptor_.Set(&descriptor);
  rebuildCallback.SetPriority(kRebuildPriority);
}

Region::~Region() {
  rebuildCallback.Close();
  descriptor_.Reset();
}

RegionType* Region::Descriptor() const noexcept { return static_cast<RegionType*>(descriptor_.Get()); }

EditorView* Region::View() const noexcept { return dynamic_cast<EditorView*>(host_); }

bool Region::PassFocusOnTab(int virtualKey, int keyFlags) {
  constexpr int kTab = 0x09;
  if (virtualKey != kTab || (keyFlags & (kKeyCtrl | kKeyAlt | kKeyReleased)) != 0) return false;
  EditorView* view = View();
  if (view == nullptr) return false;
  view->CycleRegionFocus(*this, (keyFlags & kKeyShift) == 0);
  return true;
}

void Region::RebuildThunk(void* self) {
  auto* region = static_cast<Region*>(self);
  // A rebuild posted earlier can arrive after the pane was hidden, so the state is checked again
  // here.
  if (region->IsShown()) region->Rebuild();
}

void Region::OnShown(bool shown) {
  {
    // The shared lock covers only the connecting; the braces end it before the rebuild is posted
    // or the capture released.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    ConnectSignals(token);
  }
  if (shown) {
    rebuildCallback.Post();
  } else if (Widget::Captured() == this) {
    ReleaseCapture();
  }
}

void Region::ConnectSignals(LockToken&) {
  // Starting from no connections keeps repeated calls from connecting twice and leaves a hidden
  // pane with none.
  rebuildCallback.DisconnectFromAll();
  if (!IsShown()) return;
  if (RegionType* descriptor = Descriptor()) rebuildCallback.ConnectTo(descriptor->Changed);
  if (host_ != nullptr) {
    rebuildCallback.ConnectTo(host_->SubjectChanged);
    rebuildCallback.ConnectTo(host_->LayoutChanged);
  }
}

bool Region::OnRightUp(WidgetEvent& event) {
  if (RightPressIsInWindowOf(*this)) ShowContextMenu({event.x, event.y});
  return true;
}

int Region::ClampHeight(const TimelineView&, int height) const {
  const RegionType* descriptor = Descriptor();
  // Without a descriptor there are no limits and the height passes unchanged.
  if (descriptor == nullptr) return height;
  if (height > descriptor->maxHeight) return descriptor->maxHeight;
  if (height < descriptor->minHeight) return descriptor->minHeight;
  return height;
}

void Region::DrawDragFeedback(const Rect& rect, ColorValue color) {
  Rect clipped = rect;
  // Clipping happens in the region's own coordinates; the shift below turns the result into the
  // host's, which the highlight uses.
  if (host_ == nullptr || !IntersectRect(clipped, {0, 0, RectRef().width, RectRef().height})) return;
  clipped.x += RectRef().x;
  clipped.y += RectRef().y;
  host_->SetDropHighlight(this, clipped, color);
}

void Region::SetHighlightRect(int x0, int y0, int x1, int y1, ColorValue color) {
  // Both corners are inclusive, hence the added 1 below: x0 = 8 and x1 = 3 cover columns 3 to 8, a
  // width of 6.
  const int left = std::max(0, std::min(x0, x1));
  const int right = std::min(RectRef().width, std::max(x0, x1) + 1);
  const int top = std::max(0, std::min(y0, y1));
  const int bottom = std::min(RectRef().height, std::max(y0, y1) + 1);
  if (right - left < 1 || bottom - top < 1) return;
  DrawDragFeedback({left, top, right - left, bottom - top}, color);
}

bool Region::DragRect(Rect& rect) const {
  if (host_ == nullptr) return false;
  const DropHighlight& overlay = host_->Highlight();
  if (overlay.Owner() != this || overlay.Area().width <= 0 || overlay.Area().height <= 0) return false;
  rect = overlay.Area();
  // Undoes the shift that DrawDragFeedback made.
  rect.x -= RectRef().x;
  rect.y -= RectRef().y;
  return true;
}

void Region::ReleaseHighlight() {
  if (host_ == nullptr) return;
  const DropHighlight& overlay = host_->Highlight();
  if (overlay.Owner() != this || overlay.Area().width <= 0) return;
  // Only the rectangle is emptied; the colour is passed on unchanged.
  host_->SetDropHighlight(this, {}, overlay.Color());
}

namespace {

bool IsRecess(const Region& region) {
  const RegionType* descriptor = region.Descriptor();
  return descriptor != nullptr && descriptor->TypeId() == RegionKind::kSpace &&
         static_cast<const SpaceRegionType*>(descriptor)->fill == SpaceFill::kRecess;
}

// The Embedded Editor region that holds the view, if any.
const Region* EnclosingEmbeddedRegion(const TimelineView& view) {
  for (Widget* w = view.Parent(); w != nullptr; w = w->Parent())
    if (w->id == EditorView::kEmbeddedRegionElementId) return dynamic_cast<const Region*>(w);
  return nullptr;
}

// The nearest region with a height in the direction, or null.
const Region* NeighbourWithHeight(const Region& region, int step) {
  const TimelineView* host = region.Host();
  if (host == nullptr) return nullptr;
  const auto& regions = host->GetRegions();
  const auto at = std::find_if(regions.begin(), regions.end(), [&](const auto& r) { return r.get() == &region; });
  if (at == regions.end()) return nullptr;
  // Panes laid out with height 0 are stepped over, as they take no room between their neighbours.
  for (auto i = static_cast<std::ptrdiff_t>(at - regions.begin()) + step;
       i >= 0 && i < static_cast<std::ptrdiff_t>(regions.size()); i += step) {
    const Region& other = *regions[static_cast<std::size_t>(i)];
    if (other.layoutHeight != 0) return &other;
  }
  return nullptr;
}

// With no neighbour in this stack, the question passes to the embedded region that holds the view,
// which asks its own stack in turn; at the edge of the outermost editor the answer is true.
bool IsRecessBeside(const Region& region, int step) {
  const Region* neighbour = NeighbourWithHeight(region, step);
  if (neighbour != nullptr && neighbour->Parent() != nullptr) return IsRecess(*neighbour);
  if (region.Host() == nullptr) return true;
  const Region* embedded = EnclosingEmbeddedRegion(*region.Host());
  if (embedded == nullptr) return true;
  return step < 0 ? embedded->IsRecessAbove() : embedded->IsRecessBelow();
}

}  // namespace

bool Region::IsRecessAbove() const { return IsRecessBeside(*this, -1); }
bool Region::IsRecessBelow() const { return IsRecessBeside(*this, +1); }
