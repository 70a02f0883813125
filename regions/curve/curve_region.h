#pragma once
// The Curve pane of a curve editor: the Point events of the edited curve
// sequence as a curve over the value scale of the parameter that the outer
// event's track plays, with the header's three draw-mode buttons (bar,
// line, spline). The pencil draws a stroke of points (one "Draw curve"
// step, thinned on release in bar and line mode, made a spline curve in
// spline mode); a right press during the stroke takes it back.
//
// GUI thread only; painting under the shared project lock, every change
// under the exclusive one.

#include <cstdint>

#include "editor/profiles/curve_region_type.h"
#include "gui/knobs/curve_painter.h"
#include "regions/curve/scale_pane.h"

class DeviceMap;
class DrawCurveAction;
class MovePointEventAction;
class MenuBuilder;
class Parameter;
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
  static constexpr int kStrokeDrag = 36;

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
  void OnEventsChanged() override;

  void Paint(Painter& painter, const Rect& clip) override;

  // Left and Right select the point before the first (after the last)
  // selected one alone and scroll it into view; plus and minus step the
  // only selected point's value by a 32nd of full scale, the presses in a
  // row one undo step.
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
  // The curve's time and value mapping over the time area.
  CurvePainter LanePainter() const;
  void PaintSelectedPoint(Painter& painter, LockToken& token, const Sequence& curve, ColorValue lineColor,
                          const Rect& area);
  // One pen step at a view time and row.
  void DrawStroke(LockToken& token, std::int64_t viewTime, int row, bool ctrl);
  void FinishStroke(LockToken& token);
  void PressCurve(LockToken& token, Sequence& curve, int tool, const WidgetEvent& event);
  void ForgetActions() noexcept;
  bool StepSelectedValue(int direction);
  void SelectNeighbour(int direction);
  // Scrolls the view so that the position (the curve's time) lies a fifth
  // of the view inside it.
  void ScrollToShow(std::int64_t position);

  CurveDrawMode drawMode_ = CurveDrawMode::kLine;
  DrawCurveAction* strokeAction_ = nullptr;
  std::int32_t strokeStamp_ = 0;
  MovePointEventAction* keyValueAction_ = nullptr;
  std::int32_t keyValueStamp_ = 0;
  SignalCallback parameterListener_{this, &CurveRegion::ParameterThunk};
  static void ParameterThunk(void* self) { static_cast<CurveRegion*>(self)->rebuildCallback.Post(); }
};
