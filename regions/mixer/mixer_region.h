#pragma once
// The Mixer pane of an editor: a title bar ("Mixer") over a left column and
// the channel strips of the edited arrangement in a scroll pane. The pane
// feeds the strips its settings, lays them out whenever the tracks or the
// pane change, and refreshes their meters on every heartbeat, repainting
// only the bars that moved.
//
// GUI thread only; layout and the meter refresh read the model under the
// shared project lock.

#include <cstdint>

#include "editor/view/timeline_region.h"
#include "gui/scrolling/scroll_pane.h"
#include "editor/view/pane_height_animation.h"
#include "regions/mixer/mixer_column_buttons.h"
#include "regions/mixer/mixer_dock.h"
#include "regions/mixer/mixer_strip_panel.h"
#include "regions/mixer/mixer_zoom_anchor.h"
#include "regions/mixer/mixer_zoom_slider.h"

class MixerRegionType;

class MixerRegion final : public TimelineRegion {
 public:
  static constexpr std::int32_t kRegionId = kMixerRegionId;

  MixerRegion(MixerRegionType& descriptor, const MixerMeterSource& meters);
  ~MixerRegion() override;

  MixerStripPanel& MainPanel() noexcept { return panel_; }
  MixerZoomSlider& ZoomSlider() noexcept { return zoomSlider_; }
  MixerColumnButtons& ColumnButtons() noexcept { return buttons_; }
  // The main panel's strip zoom (clamped to 0.2..3.0), kept in the
  // descriptor; the focus track's strip keeps its relative place in view.
  void SetZoom(double zoom);
  ScrollPane& MainPane() noexcept { return pane_; }
  // The master chain's and the bus returns' docks.
  MixerDock& MasterDock() noexcept { return masterDock_; }
  MixerDock& BusDock() noexcept { return busDock_; }
  // The title bar's height (0 when the settings hide it).
  std::int32_t TitleHeight() const noexcept;
  // One heartbeat: the visible strips read their meters; the bars
  // repainted.
  std::int32_t RefreshMeters();

  // A double click on the title bar minimizes the pane to its title or
  // restores its last normal height, animated; nothing when no other pane
  // of the editor could take the room.
  void ToggleMinimized();
  bool IsMinimized() const noexcept { return minimized_; }
  bool IsAnimating() const noexcept { return animation_.animating; }
  int ClampHeight(const TimelineView& view, int height) const override;
  // The title bar: a double click minimizes or restores; a drag moves the
  // pane's top boundary (minimized when only the title is left) and a
  // right press during it puts everything back.
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  void OnCaptureLost() override;
  bool IsTitlePressed() const noexcept { return title_.pressed; }
  // The keyboard focus goes to the strips, unless the pane has it or shows
  // only its title.
  bool TakeFocus() override;
  // The application key (F8): a focused or minimized pane is minimized or
  // restored, any other takes the keyboard focus.
  bool TakeFocusOrExpand() override;

  // The options button opens the options menu; the toggles switch their
  // strip sections.
  bool HandleEvent(WidgetEvent& event) override;
  // 33301..33316 switch a strip flag of the pane (kept in the descriptor)
  // and lay the strips out again; other ids go on to the editor.
  bool HandleCommand(int commandId) override;
  void ShowOptionsMenu();
  // Tab hands the keyboard focus to the next pane, Shift+Tab to the one
  // before.
  bool OnKey(int virtualKey, int keyFlags) override;
  // Ctrl+Alt+wheel over the strips zooms them, keeping the strip under the
  // pointer in place; the pane takes every wheel that reaches it.
  bool OnWheel(WidgetEvent& event) override;
  // The zoom of wheel notches with the pointer at x of the main pane's
  // viewport.
  void ZoomByWheel(double notches, std::int32_t viewportX);
  // With the slide tool the strips follow a drag; with a zoom tool a
  // drag's horizontal travel zooms them around the pressed strip. The
  // pane takes the mouse over the strips for those tools.
  bool InterceptsHitTest(Point point) const override;
  bool IsViewDragging() const noexcept { return viewDrag_.mode != 0; }
  // The up-down arrows over a title drag that moved the boundary, the view
  // tool's cursor over the strips and during its drag, else the arrow.
  bool UpdateCursor(Point point) override;
  // Scrolls the pane of a panel (main or dock) so that a strip rectangle
  // and its gaps show.
  void ScrollStripIntoView(MixerStripPanel& panel, const Rect& rect);
  // A step of that scroll's animation: the pane's horizontal offset.
  bool SetVerticalPosition(int value, std::uint32_t durationMs) override;

  void Rebuild() override;
  void OnShown(bool shown) override;
  // The selected strips' frames and titles show whether the pane has the
  // keyboard focus: the whole editor repaints.
  void OnFocusChanged(bool focused) override;
  void OnResized() override;
  void ConnectSignals(LockToken& token) override;
  bool GetEditCursorRect(Rect&) override { return false; }
  bool GetPlayCursorRect(Rect&) override { return false; }
  void OnSegmentChanged() override {}
  void OnLoopChanged() override {}
  void OnPunchChanged() override {}
  void Paint(Painter& painter, const Rect& clip) override;

 private:
  MixerRegionType* Settings() const noexcept;
  MixerMetrics MeasureMetrics() const;
  static void OnHeartbeat(void* self);
  // The strips showing a parameter read its value at the new position.
  static void OnPositionChanged(void* self);
  static void OnColorsChanged(void* self);
  static void OnAnimationTick(void* self);
  void AnimateHeight();
  void EndAnimation();
  void StoreMinimized(bool minimized);
  void RelayoutEditor();
  // A pane shown as its title alone hands the keyboard focus to the panes
  // before it, nearest first, then to those after it, else to the editor.
  void HandFocusOn();
  void EndTitlePress();
  int ViewTool() const noexcept;
  bool InMainPane(Point point) const noexcept;
  bool BeginViewDrag(const WidgetEvent& event);
  void MoveViewDrag(const WidgetEvent& event);
  void EndViewDrag(bool cancel);
  // Sets the main strips' zoom and scrolls so that the anchor comes back
  // under viewportX.
  void ZoomKeeping(double zoom, const MixerZoomAnchor& anchor, std::int32_t viewportX);
  static void OnLayoutWanted(void* self);
  static void OnFocusTrackChanged(void* self);
  // Gives a pane its scroll bars (ScrollPane direction bits) and the edge
  // shading of the sides that meet the column, the title or a recess; true
  // when that changed anything.
  bool ConfigurePane(ScrollPane& pane, std::uint32_t bars);

  MixerMeterSource meters_;
  ScrollPane pane_;
  MixerStripPanel panel_;
  MixerZoomSlider zoomSlider_;
  MixerColumnButtons buttons_;
  MixerDock masterDock_{{true, false, false}};
  MixerDock busDock_{{false, true, false}};
  bool minimized_ = false;
  std::int32_t lastNormalHeight_ = 0;
  PaneHeightAnimation animation_;
  struct TitlePress {
    bool pressed = false;
    bool resized = false;
    std::int32_t pressY = 0, pressTop = 0;
    bool wasMinimized = false;
    std::int32_t normalHeight = 0;
  } title_;
  struct ViewDrag {
    int mode = 0;  // 0 none, 6 slide, 7 zoom
    Point press;
    Point startScroll;
    double startZoom = 1.0;
  } viewDrag_;
  MixerZoomAnchor zoomAnchor_;
  // The pane whose scroll the animation of ScrollStripIntoView drives.
  ScrollPane* animatedPane_ = nullptr;
  SignalCallback meterRefresher_{this, &MixerRegion::OnHeartbeat};
  SignalCallback heightAnimator_{this, &MixerRegion::OnAnimationTick};
  SignalCallback layoutWanted_{this, &MixerRegion::OnLayoutWanted};
  SignalCallback focusFollower_{this, &MixerRegion::OnFocusTrackChanged};
  SignalCallback parameterRefresher_{this, &MixerRegion::OnPositionChanged};
  SignalCallback colorFollower_{this, &MixerRegion::OnColorsChanged};
};
