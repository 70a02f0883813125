/*
 * Holds the pane's state and its answers to notices: draw mode, value scale, listeners and
 * repaints. Buttons, menu commands and rebuilds all go through SetDrawMode, so the descriptor and
 * the pressed button follow the mode. A change of the track or its parameter posts a rebuild,
 * which makes the scale anew under the shared lock. A change of the curve's events is narrowed by
 * PointRepaintSpan, using the mapping from LanePainter, to the columns it touches.
 */
#include "regions/curve/curve_region.h"

#include <algorithm>
#include <cstdint>
#include <thread>

#include "editor/view/editor_view.h"
#include "gui/geometry/rect.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/windows/menu_builder.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/curve/curve_point_span.h"
#include "regions/curve/curve_scale.h"
#include "regions/toolbar/pane_edit_menu.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

// The header needs 30 pixels more than the group to lay it across.
constexpr int kHorizontalSlack = 30;

// Steps, a line and a smooth curve: bar, line and spline.
std::array<Bitmap*, 3> ButtonIcons() {
  SkinBitmaps& skin = ProgramSkin();
  // The order must match the button ids given to ScalePane, since a button's index is also its
  // draw mode.
  return {&skin.curveTools[4], &skin.curveTools[0], &skin.curveTools[2]};
}

}  // namespace

CurveRegion::CurveRegion(CurveRegionType& descriptor)
    : ScalePane(descriptor, {kBarButtonId, kLineButtonId, kSplineButtonId}, ButtonIcons(), kHorizontalSlack),
      drawMode_(CurveDrawModeOf(static_cast<int>(descriptor.lastEditMode))) {
  id = kRegionId;
}

CurveRegion::~CurveRegion() {
  // The listeners' callbacks get this pane as a raw pointer, so they are closed before the members
  // they use are destroyed.
  for (SignalCallback* listener : {&parameterListener_, &backgroundListener_, &contentListener_}) listener->Close();
}

CurveRegionType* CurveRegion::Settings() const noexcept { return static_cast<CurveRegionType*>(Descriptor()); }

// Null without a view, without an edited object or when that object is not a curve; callers must
// test for it. The token stands for the project lock, which has to be held as long as the result
// is used.
Sequence* CurveRegion::EditedCurve(const LockToken& token) const {
  const EditorView* view = View();
  Sequence* object = view != nullptr ? view->GetEditedObject(token) : nullptr;
  return object != nullptr && object->GetKind() == SequenceKind::Curve ? object : nullptr;
}

const Parameter* CurveRegion::CurveParameter(const LockToken& /*token*/) const {
  const EditorView* view = View();
  const Track* track = view != nullptr ? view->GetOuterEventTrack() : nullptr;
  return track != nullptr ? dynamic_cast<const Parameter*>(track->GetParameter()) : nullptr;
}

const DeviceMap* CurveRegion::CurveDevice(const LockToken& /*token*/) const {
  const EditorView* view = View();
  const Track* track = view != nullptr ? view->GetOuterEventTrack() : nullptr;
  return track != nullptr ? dynamic_cast<const DeviceMap*>(track->GetDeviceMap()) : nullptr;
}

// The mode is brought into range before it is stored, so the index below always presses exactly
// one button.
void CurveRegion::SetDrawMode(int mode) {
  drawMode_ = CurveDrawModeOf(mode);
  if (CurveRegionType* settings = Settings()) settings->lastEditMode = drawMode_;
  const int chosen = static_cast<int>(drawMode_);
  Buttons().ShowPressed({chosen == 0, chosen == 1, chosen == 2});
}

void CurveRegion::OnShown(bool shown) {
  if (shown) ForgetActions();
  if (!shown)
    for (SignalCallback* listener : {&parameterListener_, &backgroundListener_, &contentListener_}) {
      // Disconnecting comes first: a notice arriving after the cancel could otherwise post again
      // to a hidden pane.
      listener->DisconnectFromAll();
      listener->CancelPending();
    }
  TimelineRegion::OnShown(shown);
}

void CurveRegion::OnFocusChanged(bool /*focused*/) { Invalidate(TimeArea()); }

void CurveRegion::ConnectSignals(LockToken& token) {
  TimelineRegion::ConnectSignals(token);
  // Dropping the old connections first lets this run repeatedly without doubling them or still
  // hearing a former track. A hidden pane ends up with none from here.
  parameterListener_.DisconnectFromAll();
  if (!IsShown()) return;
  // A new kind or range of the parameter builds the scale anew.
  const EditorView* view = View();
  if (Track* track = view != nullptr ? view->GetOuterEventTrack() : nullptr) {
    parameterListener_.ConnectTo(track->Changed);
    if (auto* parameter = dynamic_cast<Parameter*>(track->GetParameter())) parameterListener_.ConnectTo(parameter->Changed);
  }
}

void CurveRegion::Rebuild() {
  const int h = RectRef().height;
  LayOutButtons();
  // Setting the current mode again changes nothing in it but shows the matching button pressed
  // after the layout.
  SetDrawMode(static_cast<int>(drawMode_));
  // Cleared before the tests, so without a curve or a parameter the scale stays empty instead of
  // showing the previous one.
  scale_.Clear();
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const Parameter* parameter = CurveParameter(token);
    if (EditedCurve(token) != nullptr && parameter != nullptr)
      scale_ = BuildCurveScale(CurveScaleSourceOf(*parameter), h, h);
  }
  InvalidateAll();
}

bool CurveRegion::HandleCommand(int commandId) {
  // The three command ids are consecutive and in the order of the modes: 33284 less 33283 gives 1,
  // the line mode.
  if (commandId < kBarCommand || commandId > kSplineCommand) return false;
  SetDrawMode(commandId - kBarCommand);
  return true;
}

bool CurveRegion::HandleEvent(WidgetEvent& event) {
  // A press is only swallowed; the mode changes on the click that follows. Clicks of controls
  // outside the three buttons go to the base.
  if (event.code == kEventControlPressed) return true;
  if (event.code != kEventControlClicked) return TimelineRegion::HandleEvent(event);
  const int index = Buttons().IndexOf(event.data1);
  if (index < 0) return TimelineRegion::HandleEvent(event);
  SetDrawMode(index);
  return true;
}

void CurveRegion::BuildContextMenu(LockToken& /*token*/, MenuBuilder& menu) {
  const ToolbarServices& services = GetToolbarServices();
  // The service may be unset, so it is tested before it is called; in both cases the menu keeps
  // just its Edit items.
  if (!services.toolMenus || !services.toolMenus()) return;
  menu.AddSeparator();
  for (int command = kBarCommand; command <= kSplineCommand; ++command) menu.AddItem(command);
  menu.CheckItem(kBarCommand + static_cast<int>(drawMode_), true);
}

void CurveRegion::ShowContextMenu(Point point) {
  ShowPaneEditMenu(*this, point, [this](LockToken& token, MenuBuilder& menu) { BuildContextMenu(token, menu); });
}

void CurveRegion::OnEventsChanged() {
  // The writer holds the lock: only invalidate here, and off the GUI
  // thread (a recording writes points) only post the repaint.
  if (std::this_thread::get_id() != guiThread_) {
    repaintListener.Post();
    return;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sequence* curve = EditedCurve(token);
  const std::int32_t flags = curve != nullptr ? curve->GetChangeFlags() : 0;
  // A batch's notice names no event it is about (the last single one may
  // be freed by now): the batch is tested before the event is read.
  const bool batch = (flags & change_flags::kBatchOpened) != 0;
  const Event* changed = curve != nullptr && !batch ? curve->GetChangeEvent() : nullptr;
  if (changed == nullptr || changed->Kind() != EventKind::Point) {
    // A removal that names no point may have taken the pressed one. Its address is forgotten,
    // since a later point could be allocated there and compare equal.
    if ((flags & change_flags::kRemoved) != 0) press_.pressed = nullptr;
    Invalidate(TimeArea());
    return;
  }
  const PointRepaint span = PointRepaintSpan(*curve, *static_cast<const PointEvent*>(changed), flags, LanePainter());
  if (span.whole) {
    Invalidate(TimeArea());
  } else if (!span.Empty()) {
    // Both ends are included, hence the one more: columns 120 to 180 are 61 wide. The sum is made
    // in 64 bits and capped at the pane's width before it is narrowed.
    const std::int64_t width = std::int64_t{span.to} - span.from + 1;
    Rect columns{span.from, 0, static_cast<std::int32_t>(std::min<std::int64_t>(width, RectRef().width)),
                 RectRef().height};
    // IntersectRect trims the columns in place, and nothing is invalidated when none of them lies
    // in the time area.
    if (IntersectRect(columns, TimeArea())) Invalidate(columns);
  }
}

// Built anew for each use, so it follows the view's current scroll and zoom. Without a view only
// the height is set and the rest keeps its defaults.
CurvePainter CurveRegion::LanePainter() const {
  CurvePainter lane;
  if (const EditorView* view = View()) {
    lane.left = view->FirstColumn();
    lane.width = view->TimeAreaWidth();
    lane.timeOrigin = view->GetObjectVisibleStart();
    lane.timeSpan = view->GetObjectVisibleLength();
  }
  // A negative height becomes 0 first, as the unsigned conversion would turn it into a huge one.
  lane.height = static_cast<std::uint32_t>(std::max(RectRef().height, 0));
  return lane;
}
