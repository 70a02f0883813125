// The Embedded Editor pane's title bar: minimising to it (animated over
// the heartbeat) and restoring, and dragging it like the editor's splitter.
#include <algorithm>
#include <utility>

#include "editor/profiles/embedded_editor_region_type.h"
#include "editor/view/right_press_window.h"
#include "editor/view/timeline_services.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget_window.h"
#include "regions/embedded/embedded_editor_region.h"

namespace {

// A local static is built on first use, so the setting can be stored at any point of the start-up.
std::function<bool()>& AnimationsSetting() {
  static std::function<bool()> setting;
  return setting;
}

bool AnimationsOn() {
  const auto& setting = AnimationsSetting();
  return !setting || setting();
}

}  // namespace

void EmbeddedEditorRegion::SetAnimationsSetting(std::function<bool()> animations) {
  AnimationsSetting() = std::move(animations);
}

// Pane and descriptor change together, since a new pane starts from the descriptor's values.
void EmbeddedEditorRegion::StoreMinimized(bool minimized) {
  minimized_ = minimized;
  if (EmbeddedEditorRegionType* settings = Settings()) settings->lastMinimized = minimized;
}

void EmbeddedEditorRegion::StoreNormalHeight(int height) {
  normalHeight_ = height;
  if (EmbeddedEditorRegionType* settings = Settings()) settings->lastNormalHeight = height;
}

void EmbeddedEditorRegion::RelayoutHost() {
  if (TimelineView* host = Host()) host->LayoutChanged.Post();
}

int EmbeddedEditorRegion::ClampHeight(const TimelineView& view, int height) const {
  // During an animation the requested height is ignored, so a layout pass cannot pull the pane off
  // the current step.
  if (animation_.animating) return animation_.height;
  const int t = TitleHeight();
  // The minimised flag pins the height only outside a drag, so dragging can open the pane. A
  // request of 12 with a title of 20 gives 20.
  if ((minimized_ && !dragging_) || height < t) return t;
  return Region::ClampHeight(view, height);
}

void EmbeddedEditorRegion::ToggleMinimized() {
  TimelineView* host = Host();
  if (host == nullptr || Settings() == nullptr) return;
  const int t = TitleHeight();
  // In mid-animation the target tells the direction: a pane on its way to the title bar counts as
  // minimised, so toggling turns it round.
  const bool restoring = animation_.animating ? animation_.to == t : minimized_;
  if (!restoring && !AnotherPaneCanGrow(*host, *this)) return;
  // Rebuild leaves the embedded height alone during an animation, so it is set beforehand: normal
  // height 300 with a title of 20 gives 280.
  if (restoring && !animation_.animating)
    embedded_.SetSize(RectRef().width, std::max(normalHeight_ - t, 0));
  // Restoring 300 with room for 250 gives 250, and a stored height of 0 is raised to the title's.
  const int target = std::clamp(std::max(restoring ? normalHeight_ : t, t), 0, RoomForPane(*host, *this));
  const int current = RectRef().height;
  if (AnimationsOn() && target != current) {
    animation_.Start(current, target, NowMs());
    if (Signal* tick = GetTimelineServices().heartbeat) animationStep_.ConnectTo(*tick);
    AnimateStep();
    return;
  }
  // Cleared before the layout, or ClampHeight would still answer with the animation's height.
  animation_.animating = false;
  StoreMinimized(!restoring);
  preferredHeight = target;
  if (TimelineView* view = Host()) view->ApplyLayout();
  if (!IsFocused() && RectRef().height > t) FocusInnermost();
}

void EmbeddedEditorRegion::OnAnimationTick(void* self) { static_cast<EmbeddedEditorRegion*>(self)->AnimateStep(); }

void EmbeddedEditorRegion::AnimateStep() {
  if (!animation_.animating) return;
  const bool changed = animation_.Step(NowMs());
  // Without a heartbeat nothing would come back for the next step.
  if (!animation_.animating || GetTimelineServices().heartbeat == nullptr) {
    EndAnimation();
    return;
  }
  if (changed) RelayoutHost();
}

void EmbeddedEditorRegion::EndAnimation() {
  animation_.Finish();
  animationStep_.DisconnectFromAll();
  animationStep_.CancelPending();
  const int t = TitleHeight();
  // The state is read off the final height, so a pane ending at its title bar counts as minimised.
  StoreMinimized(t >= animation_.height);
  // A minimised end leaves the stored height alone, because the next restore needs it.
  if (!minimized_) StoreNormalHeight(animation_.height);
  preferredHeight = animation_.height;
  RelayoutHost();
  if (!IsFocused() && animation_.height > t) FocusInnermost();
}

// ---------------------------------------------------------------------------
// The title bar's mouse.

bool EmbeddedEditorRegion::OnLeftDown(WidgetEvent& event) {
  const int t = TitleHeight();
  if (event.y >= 0 && event.y < t) {
    if ((event.flags & kEventDoubleClick) != 0) {
      ToggleMinimized();
      return true;
    }
    dragging_ = true;
    dragMoved_ = false;
    // Kept in absolute coordinates, because the pane's own origin moves with its top edge during
    // the drag.
    pressY_ = event.y + AbsolutePosition().y;
    pressTop_ = RectRef().y;
    // Saved for OnRightDown, which cancels the drag and puts both values back.
    savedMinimized_ = minimized_;
    savedNormalHeight_ = normalHeight_;
    SetCapture();
    InvalidateTitle();
    return true;
  }
  if (!IsFocused() && RectRef().height > t) FocusInnermost();
  return true;
}

bool EmbeddedEditorRegion::OnMouseMove(WidgetEvent& event) {
  TimelineView* host = Host();
  if (!dragging_ || host == nullptr) return false;
  if (!dragMoved_) {
    // The first move turns the press into a drag; without one, OnLeftUp treats it as a click and
    // takes the focus.
    dragMoved_ = true;
    if (WidgetWindow* window = Window(); window != nullptr && Widget::Hovered() == this) window->UpdateCursor();
  }
  const int pointerY = event.y + AbsolutePosition().y;
  // A top of 400 pressed at 410 with the pointer now at 380 asks for a top of 370.
  host->ResizeRegions(*this, pressTop_ + pointerY - pressY_);
  StoreMinimized(TitleHeight() >= RectRef().height);
  return true;
}

bool EmbeddedEditorRegion::OnLeftUp(WidgetEvent&) {
  if (!dragging_) return false;
  const bool moved = dragMoved_;
  EndDrag();
  if (!moved && !IsFocused()) FocusInnermost();
  return true;
}

bool EmbeddedEditorRegion::OnRightDown(WidgetEvent&) {
  TimelineView* host = Host();
  if (!dragging_ || host == nullptr) return false;
  if (dragMoved_) {
    StoreMinimized(savedMinimized_);
    StoreNormalHeight(savedNormalHeight_);
    // The saved state counts while the old boundary comes back.
    dragging_ = false;
    // With dragging_ off, ClampHeight again holds a pane that was minimised before the drag at its
    // title bar.
    host->ResizeRegions(*this, pressTop_);
  }
  EndDrag();
  ForgetRightPress();
  return true;
}

void EmbeddedEditorRegion::EndDrag() {
  dragging_ = false;
  dragMoved_ = false;
  // dragging_ is already off, so OnCaptureLost returns at once if the release leads to it.
  if (Widget::Captured() == this) ReleaseCapture();
  InvalidateTitle();
}

void EmbeddedEditorRegion::OnCaptureLost() {
  if (!dragging_) return;
  dragging_ = false;
  dragMoved_ = false;
  InvalidateTitle();
}

bool EmbeddedEditorRegion::UpdateCursor(Point point) {
  if (!dragging_ && (point.y < 0 || point.y >= TitleHeight())) return false;
  cursor = &ProgramSkin().cursors[dragMoved_ ? kCursorSizeUpDown : kCursorArrow];
  return true;
}
