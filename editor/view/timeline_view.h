#pragma once
// The base of the editor view: it links the editor profile in use and
// stacks one region window per descriptor of it, top to bottom, sharing
// the view's height among them by their height limits (shrinking every
// pane but the Navigator and Velocity ones first, hiding panes from the
// bottom when even their minimum heights do not fit), lets the user drag
// the boundary between two panes, and paints what the panes leave free,
// with a message when no profile fits.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/views/scroll_view.h"

class EditorProfile;
class Region;
class RegionType;

class TimelineView : public ScrollView {
 public:
  static constexpr std::int8_t kLayoutPriority = 19;

  TimelineView();
  ~TimelineView() override;

  EditorProfile* Profile() const noexcept;
  // Links the profile (or none) and listens to its changes; the same one
  // again does nothing.
  virtual void SetProfile(EditorProfile* profile);
  // Follows the profile's descriptors with the region windows and lays
  // them out (nothing while hidden).
  virtual void RebuildRegions();
  // What a change of the profile or the layout runs: the rebuild here,
  // the whole application of the profile in the editor view.
  virtual void ApplyLayout() { RebuildRegions(); }

  // The regions in order, top to bottom, the hidden tail included.
  const std::vector<std::unique_ptr<Region>>& GetRegions() const noexcept { return regions_; }
  // How many of them, from the top, are attached and shown.
  int ShownRegionCount() const noexcept { return shownCount_; }
  Region* RegionOf(const RegionType& descriptor) const;

  // Moves the top boundary of the region to y (clamped), taking the change
  // from the regions above first, then from it and those below.
  void ResizeRegions(Region& region, int boundaryY);
  // A splitter drag of the region's top boundary, pressed at pointer y.
  void BeginSplitterDrag(Region& region, int pointerY);
  bool IsSplitterDragging() const noexcept { return dragRegion_ != nullptr; }

  void OnShown(bool shown) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool UpdateCursor(Point point) override;
  void OnCaptureLost() override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  int OnDragOver(WidgetEvent& /*event*/, bool /*drop*/, int /*allowedEffects*/) override { return 8; }

  // Delivered at priority 19: runs ApplyLayout. Regions listen to it.
  SignalCallback LayoutChanged{this, &TimelineView::LayoutThunk};
  // While shown, listens to the application's appearance changes.
  SignalCallback appearanceCallback{this, &TimelineView::AppearanceThunk};

 protected:
  // Ends a splitter drag: the release keeps the heights, a right press
  // restores those of the press.
  void EndSplitterDrag();
  void CancelSplitterDrag();
  // Places the shown regions top to bottom at the full width.
  void PlaceShownRegions();

 private:
  static void LayoutThunk(void* self);
  static void AppearanceThunk(void* self);
  void DestroyRegion(std::size_t index);
  void StoreChangedHeights(const std::vector<int>& before);

  ObjectRef profile_;
  std::vector<std::unique_ptr<Region>> regions_;
  int shownCount_ = 0;
  Region* dragRegion_ = nullptr;
  int dragPressBoundary_ = 0;
  int dragPressOffset_ = 0;
};
