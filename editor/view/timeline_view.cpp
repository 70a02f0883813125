/*
 * Keeps a stack of pane windows in step with the profile's descriptors and shares the view's
 * height among them. Changes of the profile, the size or the appearance are posted through
 * LayoutChanged, whose thunk runs ApplyLayout; showing the view runs it directly. RebuildRegions
 * matches windows to descriptors, fits their heights and attaches those that fit, while a splitter
 * drag moves one boundary of the existing stack. The drag state is shared by the mouse handlers,
 * and a pane's preferredHeight carries the user's choice from a drag to the next rebuild.
 */
#include "editor/view/timeline_view.h"

#include <algorithm>

#include "editor/profiles/editor_profile.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/region.h"
#include "editor/view/region_factories.h"
#include "editor/view/region_stack_layout.h"
#include "editor/view/right_press_window.h"
#include "gui/skin/skin_bitmaps.h"

namespace {

bool YieldsLast(const Region& region) {
  const RegionType* descriptor = region.Descriptor();
  if (descriptor == nullptr) return false;
  return descriptor->TypeId() == RegionKind::kNavigator || descriptor->TypeId() == RegionKind::kVelocity;
}

}  // namespace

TimelineView::TimelineView() { LayoutChanged.SetPriority(kLayoutPriority); }

TimelineView::~TimelineView() {
  // Both callbacks are closed before the panes go, and each pane loses its host pointer before it
  // is destroyed.
  LayoutChanged.Close();
  appearanceCallback.Close();
  for (auto& region : regions_) region->host_ = nullptr;
  regions_.clear();
}

EditorProfile* TimelineView::Profile() const noexcept { return static_cast<EditorProfile*>(profile_.Get()); }

void TimelineView::LayoutThunk(void* self) {
  auto* view = static_cast<TimelineView*>(self);
  // A pending appearance change would only post another layout, which this one already covers.
  view->appearanceCallback.CancelPending();
  view->ApplyLayout();
}

void TimelineView::AppearanceThunk(void* self) { static_cast<TimelineView*>(self)->OnResized(); }

void TimelineView::SetProfile(EditorProfile* profile) {
  if (profile == Profile()) return;
  // Drops the old profile's RegionsChanged, so that only the new profile can trigger layouts from
  // here on.
  LayoutChanged.DisconnectFromAll();
  profile_.Set(profile, &LayoutChanged);
  if (profile != nullptr) LayoutChanged.ConnectTo(profile->RegionsChanged);
  // The new profile's panes replace the old ones.
  LayoutChanged.Post();
}

Region* TimelineView::RegionOf(const RegionType& descriptor) const {
  for (const auto& region : regions_)
    if (region->Descriptor() == &descriptor) return region.get();
  return nullptr;
}

void TimelineView::DestroyRegion(std::size_t index) {
  // Taken out of the list first, so the pane is no longer found there while it detaches; it is
  // destroyed when this function returns.
  std::unique_ptr<Region> region = std::move(regions_[index]);
  regions_.erase(regions_.begin() + static_cast<std::ptrdiff_t>(index));
  if (region.get() == dragRegion_) dragRegion_ = nullptr;
  region->host_ = nullptr;
  region->Detach();
}

void TimelineView::RebuildRegions() {
  // This rebuild replaces a posted one. While hidden the request is simply dropped, because
  // OnShown lays the view out again.
  LayoutChanged.CancelPending();
  if (!IsShown()) return;
  EditorProfile* profile = Profile();
  std::vector<std::unique_ptr<Region>> next;
  if (profile != nullptr) {
    const RegionTypeList& descriptors = profile->Regions();
    for (RegionType* descriptor = descriptors.First(); descriptor != nullptr; descriptor = descriptors.Next(descriptor)) {
      // A window whose descriptor is still listed is moved over with its state. What remains in
      // regions_ after the loop has no descriptor left and is destroyed.
      auto found = std::find_if(regions_.begin(), regions_.end(),
                                [&](const auto& r) { return r && r->Descriptor() == descriptor; });
      std::unique_ptr<Region> region;
      if (found != regions_.end()) {
        region = std::move(*found);
        regions_.erase(found);
      } else {
        region = RegionViewFactory(*descriptor);
        if (!region) continue;
        region->host_ = this;
      }
      // Starts from the preferred height, not the last fitted one, so a pane squeezed by a small
      // view grows back when there is room again.
      region->layoutHeight = region->ClampHeight(*this, region->preferredHeight);
      next.push_back(std::move(region));
    }
  }
  while (!regions_.empty()) DestroyRegion(regions_.size() - 1);
  regions_ = std::move(next);

  std::vector<StackPane> panes;
  panes.reserve(regions_.size());
  for (const auto& region : regions_) panes.push_back({region->layoutHeight, YieldsLast(*region)});
  // The clamp indexes regions_, so the new list must be in place, in the same order as panes,
  // before the stack is fitted.
  const StackClamp clamp = [this](std::size_t i, int h) { return regions_[i]->ClampHeight(*this, h); };
  shownCount_ = static_cast<int>(FitRegionStack(panes, clamp, RectRef().height));
  for (std::size_t i = 0; i < regions_.size(); ++i) {
    regions_[i]->layoutHeight = panes[i].height;
    // Panes that do not fit are detached but stay in regions_, ready to be attached again by a
    // later rebuild.
    if (static_cast<int>(i) >= shownCount_ && regions_[i]->Parent() != nullptr) regions_[i]->Detach();
  }
  PlaceShownRegions();

  // Focus that is already held is left alone; otherwise the first shown pane that can take it, or
  // that has a focused child, gets it.
  if (FocusChild() == nullptr) {
    for (int i = 0; i < shownCount_; ++i) {
      Region& region = *regions_[static_cast<std::size_t>(i)];
      if (region.focusable || region.FocusChild() != nullptr) {
        SetFocusChild(&region);
        break;
      }
    }
  }
  InvalidateAll();
}

void TimelineView::PlaceShownRegions() {
  int y = 0;
  for (int i = 0; i < shownCount_; ++i) {
    Region& region = *regions_[static_cast<std::size_t>(i)];
    if (region.Parent() != this) region.SetParent(this);
    const int height = region.ClampHeight(*this, region.layoutHeight);
    region.SetRect({0, y, RectRef().width, height});
    y += height;
  }
}

void TimelineView::ResizeRegions(Region& region, int boundaryY) {
  const auto at = std::find_if(regions_.begin(), regions_.end(), [&](const auto& r) { return r.get() == &region; });
  if (at == regions_.end()) return;
  const auto index = static_cast<std::size_t>(at - regions_.begin());
  if (static_cast<int>(index) >= shownCount_) return;
  std::vector<StackPane> panes;
  std::vector<int> before;
  for (int i = 0; i < shownCount_; ++i) {
    Region& r = *regions_[static_cast<std::size_t>(i)];
    // The drag works from the heights on screen, and the copies in before let StoreChangedHeights
    // tell which panes it altered.
    r.layoutHeight = r.RectRef().height;
    panes.push_back({r.layoutHeight, YieldsLast(r)});
    before.push_back(r.layoutHeight);
  }
  const StackClamp clamp = [this](std::size_t i, int h) { return regions_[i]->ClampHeight(*this, h); };
  MoveStackBoundary(panes, panes.size(), clamp, index, boundaryY, RectRef().height);
  for (std::size_t i = 0; i < panes.size(); ++i) regions_[i]->layoutHeight = panes[i].height;
  PlaceShownRegions();
  StoreChangedHeights(before);
  InvalidateAll();
}

// Records only heights that the drag changed: from {100, 200, 80} to {120, 180, 80} the third pane
// keeps its old preference. The descriptor gets the height too, besides the window.
void TimelineView::StoreChangedHeights(const std::vector<int>& before) {
  for (std::size_t i = 0; i < before.size(); ++i) {
    Region& region = *regions_[i];
    const int height = region.RectRef().height;
    if (height == before[i]) continue;
    region.preferredHeight = height;
    if (RegionType* descriptor = region.Descriptor()) descriptor->lastHeight = height;
  }
}

void TimelineView::BeginSplitterDrag(Region& region, int pointerY) {
  dragRegion_ = &region;
  dragPressBoundary_ = region.RectRef().y;
  // Keeps the grip point under the pointer: a boundary at 200 pressed at 203 gives 3, so a move to
  // 250 asks for 247.
  dragPressOffset_ = pointerY - dragPressBoundary_;
  SetCapture();
}

void TimelineView::EndSplitterDrag() {
  dragRegion_ = nullptr;
  ReleaseCapture();
}

void TimelineView::CancelSplitterDrag() {
  if (dragRegion_ == nullptr) return;
  // Must come before EndSplitterDrag, which clears dragRegion_.
  ResizeRegions(*dragRegion_, dragPressBoundary_);
  EndSplitterDrag();
  ForgetRightPress();
}

bool TimelineView::OnMouseMove(WidgetEvent& event) {
  if (dragRegion_ == nullptr) return false;
  ResizeRegions(*dragRegion_, event.y - dragPressOffset_);
  return true;
}

bool TimelineView::OnLeftUp(WidgetEvent&) {
  if (dragRegion_ == nullptr) return false;
  EndSplitterDrag();
  return true;
}

bool TimelineView::OnRightDown(WidgetEvent&) {
  if (dragRegion_ == nullptr) return false;
  CancelSplitterDrag();
  return true;
}

// The capture is already gone, so the drag is just forgotten and the heights stay as the last move
// left them.
void TimelineView::OnCaptureLost() { dragRegion_ = nullptr; }

bool TimelineView::UpdateCursor(Point) {
  cursor = &ProgramSkin().cursors[dragRegion_ != nullptr ? kCursorSizeUpDown : kCursorArrow];
  return true;
}

void TimelineView::OnShown(bool shown) {
  ScrollView::OnShown(shown);
  // Disconnecting first keeps a repeated show from connecting twice, and leaves a hidden view
  // without appearance changes.
  appearanceCallback.DisconnectFromAll();
  appearanceCallback.CancelPending();
  if (!shown) return;
  if (Signal* appearance = GetEditorViewServices().appearanceChanged) appearanceCallback.ConnectTo(*appearance);
  ApplyLayout();
}

void TimelineView::OnResized() { LayoutChanged.Post(); }
