#pragma once
// The Curve pane of a curve editor: the Point events of the edited curve
// sequence as a curve over the value scale of the parameter that the outer
// event's track plays, with the header's three draw-mode buttons (bar,
// line, spline). Points are selected, moved, copied, inserted and deleted
// with the mouse, a spline point's tangents dragged by their handles; the
// pencil draws a stroke of points (one "Draw curve" step, thinned on
// release in bar and line mode, made a spline curve in spline mode), the
// eraser wipes a stroke, and a right press takes back a running drag.
//
// GUI thread only; painting under the shared project lock, every change
// under the exclusive one.

#include <cstdint>
#include <thread>

#include "actions/curves/draw_curve_action.h"
#include "actions/curves/event_set_actions.h"
#include "actions/curves/move_point_event_action.h"
#include "editor/profiles/curve_region_type.h"
#include "editor/view/live_action.h"
#include "gui/knobs/curve_painter.h"
#include "regions/curve/curve_press.h"
#include "regions/curve/scale_pane.h"

class DeviceMap;
class MenuBuilder;
class Parameter;
class SequenceZone;
class Track;
struct Event;
struct PointEvent;

class CurveRegion final : public ScalePane {
 public:
  static constexpr std::int32_t kRegionId = 65682;
  static constexpr std::int32_t kBarButtonId = 65683;
  static constexpr std::int32_t kLineButtonId = 65684;
  static constexpr std::int32_t kSplineButtonId = 65685;
  static constexpr int kBarCommand = 33283;
  static constexpr int kLineCommand = 33284;
  static constexpr int kSplineCommand = 33285;
  // The pane's drags beside the base's: the rectangle (the base's time
  // drag, 3), the selection's move (5), one point's move (6), a spline
  // point's forward and backward tangent (31, 32), the sweep (35), the pen
  // (36) and the eraser (37).
  static constexpr int kRectangleDrag = kTimeDrag;
  static constexpr int kSelectionDrag = kMoveDrag;
  static constexpr int kPointDrag = 6;
  static constexpr int kForwardTangentDrag = 31;
  static constexpr int kBackwardTangentDrag = 32;
  static constexpr int kSweepDrag = 35;
  static constexpr int kStrokeDrag = 36;
  static constexpr int kEraseDrag = 37;

  explicit CurveRegion(CurveRegionType& descriptor);
  ~CurveRegion() override;

  CurveDrawMode DrawMode() const noexcept { return drawMode_; }
  // Any number: kept within the three modes, stored in the descriptor too.
  void SetDrawMode(int mode);

  void OnShown(bool shown) override;
  void OnFocusChanged(bool focused) override;
  void Rebuild() override;
  void ConnectSignals(LockToken& token) override;
  bool HandleCommand(int commandId) override;
  bool HandleEvent(WidgetEvent& event) override;
  void ShowContextMenu(Point point) override;
  // The menu's own items after the Edit menu, with [Settings] ToolMenus:
  // the three draw modes, the current one checked.
  void BuildContextMenu(LockToken& token, MenuBuilder& menu);
  void OnEventsChanged() override;
  // A change of the parent track's events, or of the sequences and sounds
  // they play, repaints the background.
  void OnOuterEventsChanged() override;
  void ComputeRangeColumns(LockToken& token) override;

  void Paint(Painter& painter, const Rect& clip) override;
  // The scale lines and the grid, over the notes and waveforms of the
  // parent track of the curve's track.
  void DrawGrid(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& clip) override;

  // Left and Right select the point before the first (after the last)
  // selected one alone and scroll it into view, Ctrl+Left/Right move the
  // selection by a grid step; plus and minus step the selected values by
  // a 32nd of full scale (Ctrl: an only spline point's tangent lengths,
  // Alt: its angle), the presses in a row one undo step; Home brings the
  // selection into view.
  bool OnKey(int virtualKey, int keyFlags) override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  void OnCaptureLost() override;
  bool UpdateCursor(Point point) override;

 private:
  CurveRegionType* Settings() const noexcept;
  // The edited object when it is a curve sequence.
  Sequence* EditedCurve(const LockToken& token) const;
  // The parameter of the outer event's track, and the device playing it.
  const Parameter* CurveParameter(const LockToken& token) const;
  const DeviceMap* CurveDevice(const LockToken& token) const;
  // The parameter's default value, 0 without one.
  std::uint32_t DefaultValue(const LockToken& token) const;
  // The value a pointer row stands for, or the default with Ctrl.
  std::uint32_t PointerValue(const LockToken& token, int row, bool ctrl) const;
  // The curve's time and value mapping over the time area.
  CurvePainter LanePainter() const;
  void PaintSelectedPoint(Painter& painter, LockToken& token, const Sequence& curve, ColorValue lineColor,
                          const Rect& area);
  // While several points are moved: the move's frame darkened and each
  // selected point marked where the move would put it.
  void PaintMovePreview(Painter& painter, const Sequence& curve, const Rect& area);
  // Repaints the move's frame with the marks that reach over its edges.
  void InvalidateMovePreview();

  // Presses (curve_region_input.cpp).
  void PressCurve(LockToken& token, Sequence& curve, int tool, const WidgetEvent& event);
  void PressEraser(LockToken& token, Sequence& curve, const WidgetEvent& event);
  void BeginRectangle(LockToken& token, Sequence& curve, Point point);
  // The drag a press on the only selected point or its handles starts, or
  // on the point under the pointer; null on empty ground.
  PointEvent* HitPoint(const Sequence& curve, Point point, std::uint32_t flags);
  void PressPoint(LockToken& token, Sequence& curve, PointEvent& point, const WidgetEvent& event);
  void PressEmpty(LockToken& token, Sequence& curve, int tool, const WidgetEvent& event);
  void InsertPoint(LockToken& token, Sequence& curve, const WidgetEvent& event);
  void ReleaseClick(const WidgetEvent& event);
  bool DragTakesMove(const WidgetEvent& event);

  // Drags (curve_region_drags.cpp).
  void DragPoint(std::int64_t viewTime, int row, bool ctrl);
  void DragTangent(std::int64_t viewTime, int row);
  // The selection's bounds at a move's first step.
  void MeasureSelection();
  void DragSelection(std::int64_t viewTime, int row);
  void FinishSelectionMove(std::int64_t viewTime, int row, bool ctrl);
  // The selection's move offsets to the pointer (value kept within range).
  void UpdateSelectionOffsets(LockToken& token, std::int64_t viewTime, int row);
  void SweepSelect(std::int64_t viewTime);
  void SelectRectangle(std::int64_t viewTime, int row);
  void ShowRectangle(std::int64_t viewTime, int row);
  // One pen step at a view time and row.
  void DrawStroke(LockToken& token, std::int64_t viewTime, int row, bool ctrl);
  void FinishStroke(LockToken& token);
  void EraseStroke(std::int64_t viewTime);
  void ForgetActions() noexcept;

  // Background (curve_region_background.cpp): the track the curve's track
  // belongs to, and listening to what its visible events play.
  Track* ParentTrack() const;
  void ConnectBackground();
  void PaintBackgroundZone(SequenceZone& zone, Event& event, const Rect& box, ColorValue color, Painter& painter,
                    LockToken& token, const Rect& clip);

  // Keys (curve_region_keys.cpp).
  bool StepSelectedValue(int direction);
  bool StepTangent(int direction, bool lengths);
  bool StepSelectedValues(int direction);
  bool MoveSelectionByGrid(int direction);
  void SelectNeighbour(int direction);
  void ShowSelection();
  // Scrolls the view so that the position (the curve's time) lies a fifth
  // of the view inside it.
  void ScrollToShow(std::int64_t position);

  std::thread::id guiThread_ = std::this_thread::get_id();
  CurveDrawMode drawMode_ = CurveDrawMode::kLine;
  CurvePress press_;
  LiveAction<MovePointEventAction> moveAction_;
  LiveAction<EditSplinePointEventAction> tangentAction_;
  LiveAction<RemoveEventSetAction> eraseAction_;
  LiveAction<DrawCurveAction> strokeAction_;
  LiveAction<MovePointEventAction> keyValueAction_;
  LiveAction<EditSplinePointEventAction> keyTangentAction_;
  SignalCallback parameterListener_{this, &CurveRegion::ParameterThunk};
  static void ParameterThunk(void* self) { static_cast<CurveRegion*>(self)->rebuildCallback.Post(); }
  SignalCallback backgroundListener_{this, &CurveRegion::BackgroundThunk};
  SignalCallback contentListener_{this, &CurveRegion::ContentThunk};
  static void BackgroundThunk(void* self) { static_cast<CurveRegion*>(self)->ConnectBackground(); }
  static void ContentThunk(void* self);
};
