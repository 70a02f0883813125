#pragma once
// The Scrollbar pane: the editor's horizontal navigation strip, with an
// optional "Zoom Full Range" and "Zoom Selection" button, the time scroll
// bar and an optional spring-loaded zoom slider, all acting on the visible
// range of the editor view that hosts it. It is always as high as the
// editor's scroll bars; its rightmost column of that size stays free,
// lining up with the side column of the timeline panes above.

#include <cstdint>
#include <memory>

#include "core/project_lock.h"
#include "core/signals/signal.h"
#include "editor/view/region.h"
#include "gui/controls/button_control.h"

class ScrollBar;
class ScrollBarBase;
class ScrollbarRegionType;
class Sequence;

class ScrollbarRegion final : public Region {
 public:
  static constexpr std::int32_t kElementId = 65711;
  static constexpr std::int32_t kScrollBarId = 65712;
  static constexpr std::int32_t kZoomSliderId = 65713;
  static constexpr std::int32_t kZoomFullId = 65714;
  static constexpr std::int32_t kZoomSelectionId = 65715;
  static constexpr std::int8_t kSyncPriority = 16;

  explicit ScrollbarRegion(ScrollbarRegionType& descriptor);
  ~ScrollbarRegion() override;

  void OnShown(bool shown) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool HandleEvent(WidgetEvent& event) override;
  // The editor's scroll-bar size, whatever the descriptor says.
  int ClampHeight(const TimelineView& view, int height) const override;
  // Shows the parts the descriptor asks for and lays them out.
  void Rebuild() override;

  // Range, page and position of the time scroll bar from the view.
  void SyncScrollBar();
  // The time scroll bar's steps: the visible start moves by delta.
  void ScrollBy(std::int64_t delta);
  std::int64_t VisibleLength() const;
  // The zoom slider: a change begins (the range and the anchor are taken)
  // and moves to a value.
  void BeginZoom();
  void ZoomTo(int value);

  ButtonControl& ZoomFullButton() noexcept { return zoomFull_; }
  ButtonControl& ZoomSelectionButton() noexcept { return zoomSelection_; }
  ScrollBarBase& TimeScrollBar() noexcept { return *scrollBar_; }
  ScrollBar& ZoomSlider() noexcept { return *zoomSlider_; }
  Widget& ZoomSliderPanel() noexcept { return zoomSliderPanel_; }

  SignalCallback syncListener{this, &ScrollbarRegion::SyncThunk};

 private:
  static void SyncThunk(void* self) { static_cast<ScrollbarRegion*>(self)->SyncScrollBar(); }
  const ScrollbarRegionType* Settings() const noexcept;
  // The outer object when nested, else the edited object.
  Sequence* Owner(LockToken& token) const;

  ButtonControl zoomFull_;
  ButtonControl zoomSelection_;
  Widget scrollBarPanel_;
  std::unique_ptr<ScrollBarBase> scrollBar_;
  Widget zoomSliderPanel_;
  std::unique_ptr<ScrollBar> zoomSlider_;

  std::int64_t zoomStart_ = 0;
  std::int64_t zoomLength_ = 0;
  std::int64_t zoomAnchor_ = 0;
};
