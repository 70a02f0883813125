/*
 * Runs a strip below the timeline with two zoom buttons, a scroll bar and a zoom slider. User
 * input arrives either through the overrides of the two small control classes or as events in
 * HandleEvent, and both paths end in a call on the editor view. In the other direction
 * SyncScrollBar copies the view's range into the bar. Rebuild decides which controls are attached,
 * and OnResized places just those. Project data is read under a shared project lock.
 */
#include "regions/basic/scrollbar_region.h"

#include <algorithm>

#include "editor/profiles/scrollbar_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/scrolling/scroll_bar.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/sequences/sequence.h"
#include "regions/basic/scrollbar_zoom.h"

namespace {

constexpr std::uint32_t kStripStyle = 5;
constexpr int kMinimumButtonWidth = 30;
constexpr int kZoomSliderPanelWidth = 102;
constexpr int kDefaultButtonSize = 21;

// Line and wheel steps depend on the visible length, so they move the view through the region and
// not the bar itself. Dragged positions come back through HandleEvent.
class StripScrollBar final : public ScrollBarBase {
 public:
  explicit StripScrollBar(ScrollbarRegion& region) : region_(region) {}
  void LineUp() override { region_.ScrollBy(-TimeLineStep(region_.VisibleLength())); }
  void LineDown() override { region_.ScrollBy(TimeLineStep(region_.VisibleLength())); }
  void ScrollByNotches(float notches) override { region_.ScrollBy(TimeWheelMove(region_.VisibleLength(), notches)); }

 private:
  ScrollbarRegion& region_;
};

// BeginChange must run before the first OnChanged, as ZoomTo works from the range recorded there.
class StripZoomSlider final : public ScrollBar {
 public:
  explicit StripZoomSlider(ScrollbarRegion& region) : region_(region) {}
  void BeginChange() override {
    ScrollBar::BeginChange();
    region_.BeginZoom();
  }
  void OnChanged() override { region_.ZoomTo(static_cast<int>(Position())); }

 private:
  ScrollbarRegion& region_;
};

// The play position the zoom keeps in place: the transport's while the
// program tells it, else the object's stored one.
std::int64_t AnchorTime(LockToken& token, Sequence& owner) {
  const TimelineServices& services = GetTimelineServices();
  if (services.transportPosition) return services.transportPosition(token, owner);
  return owner.playPosition.load();
}

}  // namespace

ScrollbarRegion::ScrollbarRegion(ScrollbarRegionType& descriptor)
    : Region(descriptor),
      scrollBar_(std::make_unique<StripScrollBar>(*this)),
      zoomSlider_(std::make_unique<StripZoomSlider>(*this)) {
  id = kElementId;
  syncListener.SetPriority(kSyncPriority);
  SkinBitmaps& skin = ProgramSkin();
  zoomFull_.Init(kZoomFullId, this);
  zoomFull_.id = kZoomFullId;
  zoomFull_.image = &skin.zoomFullIcon;
  zoomSelection_.Init(kZoomSelectionId, this);
  zoomSelection_.id = kZoomSelectionId;
  zoomSelection_.image = &skin.zoomSelectionIcon;
  scrollBar_->id = kScrollBarId;
  scrollBar_->style = kStripStyle;
  scrollBar_->SetParent(&scrollBarPanel_);
  scrollBarPanel_.SetParent(this);
  zoomSlider_->id = kZoomSliderId;
  zoomSlider_->style = kStripStyle;
  zoomSlider_->returnToZero = true;
  // The span counts zero as well as both sides: a limit of 10 would give 21 positions, from -10 to
  // 10.
  zoomSlider_->SetRange(-kZoomSliderLimit, 2 * kZoomSliderLimit + 1, 1, 0);
  zoomSlider_->SetParent(&zoomSliderPanel_);
  zoomSliderPanel_.SetParent(this);
}

// Members are destroyed after this body, so the listener closes while the bar and slider still
// exist.
ScrollbarRegion::~ScrollbarRegion() { syncListener.Close(); }

const ScrollbarRegionType* ScrollbarRegion::Settings() const noexcept {
  return static_cast<const ScrollbarRegionType*>(Descriptor());
}

// An outer object wins over the edited one. The token shows that the caller holds the project
// lock.
Sequence* ScrollbarRegion::Owner(LockToken& token) const {
  const EditorView* view = EditorView::Of(const_cast<ScrollbarRegion*>(this));
  if (view == nullptr) return nullptr;
  if (Sequence* outer = view->GetOuterObject()) return outer;
  return view->GetEditedObject(token);
}

// The requested height is ignored: the strip is as high as the view's scroll bar size, or the
// default height when that is zero or the view is no EditorView.
int ScrollbarRegion::ClampHeight(const TimelineView& view, int /*height*/) const {
  const auto* editor = dynamic_cast<const EditorView*>(&view);
  const int size = editor != nullptr ? editor->ScrollBarSize() : 0;
  return size > 0 ? size : ScrollbarRegionType::kDefaultHeight;
}

void ScrollbarRegion::OnShown(bool shown) {
  // Disconnecting first leaves a single connection when the pane is shown twice, and none when it
  // is hidden.
  syncListener.DisconnectFromAll();
  if (shown) {
    if (EditorView* view = EditorView::Of(this)) syncListener.ConnectTo(view->RangeChanged);
    rebuildCallback.Post();
    syncListener.Post();
  }
  Region::OnShown(shown);
}

// Without settings all three controls are shown. The parent link doubles as the visibility flag
// that OnResized tests, so the layout has to come after the attaching.
void ScrollbarRegion::Rebuild() {
  const ScrollbarRegionType* settings = Settings();
  const bool full = settings == nullptr || settings->showZoomFull;
  const bool selection = settings == nullptr || settings->showZoomSelection;
  const bool slider = settings == nullptr || settings->showZoomSlider;
  const auto attach = [this](Widget& widget, bool on) {
    if (on && widget.Parent() != this)
      widget.SetParent(this);
    else if (!on && widget.Parent() == this)
      widget.Detach();
  };
  attach(zoomFull_, full);
  attach(zoomSelection_, selection);
  attach(zoomSliderPanel_, slider);
  OnResized();
}

void ScrollbarRegion::OnResized() {
  const EditorView* view = EditorView::Of(this);
  const TimelineServices& services = GetTimelineServices();
  const int h = RectRef().height;
  // Multiplying first matters in integers: the default size gives 21 * 5 / 18 = 5, where 5 / 18
  // alone would be 0. The padding p is then 15, so an image 20 wide makes a button of 35.
  const int m = (services.buttonSize ? services.buttonSize() : kDefaultButtonSize) * 5 / 18;
  const int p = 3 * m;
  int x = view != nullptr ? view->FirstColumn() + 1 : 0;
  const auto buttonWidth = [&](ButtonControl& button) {
    return std::max(kMinimumButtonWidth, (button.image != nullptr ? button.image->width : 0) + p);
  };
  if (zoomFull_.Parent() == this) {
    const int w = buttonWidth(zoomFull_);
    zoomFull_.SetFaceRect({x, 0, w, h}, {x - m, 0, m + w + 1, h});
    x += w + 1;
  }
  if (zoomSelection_.Parent() == this) {
    const int w = buttonWidth(zoomSelection_);
    zoomSelection_.SetFaceRect({x, 0, w, h}, {x - 1, 0, w + 2, h});
    x += w + 1;
  }
  const bool slider = zoomSliderPanel_.Parent() == this;
  const int s = view != nullptr ? view->ScrollBarSize() : 0;
  // The bar takes what the buttons, the view's scroll bar size and the slider leave, but at least
  // 3 * h + 4. With width 800, x 73, s 17 and the slider on, it gets 801 - 73 - 17 - 101 = 610.
  // Its panel starts at 72 and the slider's at 681, sharing one column, and the slider ends at
  // 783, which is 800 - 17.
  const int barWidth = std::max(3 * h + 4, RectRef().width + 1 - x - s - (slider ? kZoomSliderPanelWidth - 1 : 0));
  scrollBarPanel_.SetRect({x - 1, 0, barWidth, h});
  scrollBar_->SetRect({1, 0, barWidth - 2, h});
  if (slider) {
    zoomSliderPanel_.SetRect({x - 1 + barWidth - 1, 0, kZoomSliderPanelWidth, h});
    zoomSlider_->SetRect({1, 0, kZoomSliderPanelWidth - 2, h});
  }
}

void ScrollbarRegion::SyncScrollBar() {
  // A hidden pane skips the work; OnShown posts the listener again when it reappears.
  if (!IsShown()) return;
  EditorView* view = EditorView::Of(this);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Sequence* owner = view != nullptr ? Owner(token) : nullptr;
  // Compared first, so the bar is redrawn for the enabled state only when that state flips.
  if (scrollBar_->enabled != (owner != nullptr)) {
    scrollBar_->enabled = owner != nullptr;
    scrollBar_->InvalidateAll();
  }
  if (owner == nullptr) {
    scrollBar_->SetRange(0, 0, 0, 0);
    scrollBar_->lineStep = 0;
    scrollBar_->InvalidateAll();
    return;
  }
  // The bar counts from zero while the view may start elsewhere. With a limit of -960 and a
  // visible start of 0 the position is 960; HandleEvent adds the limit back to get 0.
  const std::int64_t startLimit = view->ToViewTime(token, 0);
  // The visible end counts too, so the thumb still fits when the view reaches past the object's
  // end.
  const std::int64_t span =
      std::max<std::int64_t>(0, std::max(owner->GetEndPosition(), view->GetVisibleEnd()) - startLimit);
  const std::int64_t length = view->GetVisibleLength();
  scrollBar_->SetRange(0, span, length, view->GetVisibleStart() - startLimit);
  // The floor of 16 keeps the step at 1 or more: a length of 10 gives 1, a length of 1600 gives
  // 100.
  scrollBar_->lineStep = std::max<std::int64_t>(16, length) / 16;
}

std::int64_t ScrollbarRegion::VisibleLength() const {
  const EditorView* view = EditorView::Of(const_cast<ScrollbarRegion*>(this));
  return view != nullptr ? view->GetVisibleLength() : 0;
}

// ScrolledRange gets the view's time limit along with the delta, so callers pass raw steps.
void ScrollbarRegion::ScrollBy(std::int64_t delta) {
  EditorView* view = EditorView::Of(this);
  if (view == nullptr) return;
  const TimeSpan span = ScrolledRange(view->GetVisibleStart(), view->GetVisibleLength(), delta, view->TimeLimit());
  view->SetTimeRange(span.start, span.end);
}

// Records the range and anchor for the whole slider gesture. Without an owner the anchor is 0.
void ScrollbarRegion::BeginZoom() {
  EditorView* view = EditorView::Of(this);
  if (view == nullptr) return;
  zoomStart_ = view->GetVisibleStart();
  zoomLength_ = view->GetVisibleLength();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Sequence* owner = Owner(token);
  zoomAnchor_ = owner != nullptr ? ZoomSliderAnchor(AnchorTime(token, *owner), zoomStart_, zoomLength_) : 0;
}

// Each value is applied to the recorded range and not to the current one, so successive slider
// moves don't compound. A recorded length of zero or less leaves nothing to scale.
void ScrollbarRegion::ZoomTo(int value) {
  EditorView* view = EditorView::Of(this);
  if (view == nullptr || zoomLength_ <= 0) return;
  const TimeSpan span = ZoomSliderRange(zoomStart_, zoomLength_, zoomAnchor_, value, view->TimeLimit());
  view->SetTimeRange(span.start, span.end);
}

// Events carry the address of the sending control in data1, which tells the buttons, the bar and
// the slider apart.
bool ScrollbarRegion::HandleEvent(WidgetEvent& event) {
  EditorView* view = EditorView::Of(this);
  if (event.code == kEventControlClicked && view != nullptr) {
    if (event.data1 == reinterpret_cast<std::uintptr_t>(&zoomFull_)) {
      view->ShowWholeObject();
      return true;
    }
    if (event.data1 == reinterpret_cast<std::uintptr_t>(&zoomSelection_)) {
      view->ShowSelection();
      return true;
    }
  }
  if (event.code == kEventScrollChanged) {
    if (event.data1 == reinterpret_cast<std::uintptr_t>(scrollBar_.get()) && view != nullptr) {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      const std::int64_t start = scrollBar_->Position() + view->ToViewTime(token, 0);
      // The length is read back from the view, so dragging the bar moves the range without
      // zooming.
      view->SetTimeRange(start, start + view->GetVisibleLength());
      return true;
    }
    // The zoom itself runs in StripZoomSlider::OnChanged, so the event is just marked as handled.
    if (event.data1 == reinterpret_cast<std::uintptr_t>(zoomSlider_.get())) return true;
  }
  // Button and scroll bar sizes feed the layout, so it is redone at once. The event still returns
  // false, leaving it unhandled for the caller.
  if (event.code == kEventMetricsChanged) {
    OnResized();
    rebuildCallback.Post();
  }
  return false;
}
