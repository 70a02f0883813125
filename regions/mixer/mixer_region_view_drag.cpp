// The view-drag tools over the Mixer pane's strips: the slide tool moves
// the strips with the pointer; the zoom tools zoom them by the horizontal
// travel (the knob fraction 1/200 a pixel, rightward narrower), keeping
// the pressed place of the pressed strip under the pointer. A right press
// puts zoom and scroll back.
#include <algorithm>

#include "editor/profiles/mixer_region_type.h"
#include "editor/view/editor_view.h"
#include "gui/skin/cursor_table.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget_event.h"
#include "regions/mixer/mixer_region.h"

namespace {

constexpr int kSlideTool = 6, kZoomTool = 7, kZoomBothTool = 9;

}  // namespace

// Without a view the result is 0, which matches none of the three tools above.
int MixerRegion::ViewTool() const noexcept {
  const EditorView* view = View();
  return view != nullptr ? view->EffectiveTool() : 0;
}

// The right and bottom edges are outside: a pane at x 100 with width 50 holds 100 to 149.
bool MixerRegion::InMainPane(Point point) const noexcept {
  const Rect& r = pane_.RectRef();
  return point.x >= r.x && point.x < r.x + r.width && point.y >= r.y && point.y < r.y + r.height;
}

bool MixerRegion::InterceptsHitTest(Point point) const {
  const int tool = ViewTool();
  return InMainPane(point) && (tool == kSlideTool || tool == kZoomTool || tool == kZoomBothTool);
}

bool MixerRegion::BeginViewDrag(const WidgetEvent& event) {
  const int tool = ViewTool();
  if (!InMainPane({event.x, event.y}) || (tool != kSlideTool && tool != kZoomTool && tool != kZoomBothTool))
    return false;
  // Both zoom tools are stored as kZoomTool, so the move and end steps only tell sliding from
  // zooming.
  viewDrag_ = {tool == kSlideTool ? kSlideTool : kZoomTool, {event.x, event.y}, pane_.ScrollOffset(), panel_.ZoomFactor()};
  if (viewDrag_.mode == kZoomTool) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    // Turns the pointer into a place in the scrolled content: pointer 300, pane at 100 and scroll
    // 50 give 250.
    FindZoomAnchor(panel_, event.x - pane_.RectRef().x + pane_.ScrollOffset().x, zoomAnchor_);
  }
  SetCapture();
  return true;
}

void MixerRegion::MoveViewDrag(const WidgetEvent& event) {
  // Travel is measured from the press and applied to the starting values, so rounding does not
  // build up over many moves.
  const int dx = event.x - viewDrag_.press.x;
  if (viewDrag_.mode == kSlideTool) {
    pane_.SetScrollOffset(viewDrag_.startScroll.x - dx, viewDrag_.startScroll.y - (event.y - viewDrag_.press.y));
    pane_.UpdateScrollBars();
    return;
  }
  // A drag of 40 pixels to the right gives a step of -0.2.
  const double zoom = MixerZoomAfterFractionStep(viewDrag_.startZoom, -dx / 200.0);
  ZoomKeeping(zoom, zoomAnchor_, viewDrag_.press.x - pane_.RectRef().x);
}

void MixerRegion::EndViewDrag(bool cancel) {
  if (viewDrag_.mode == 0) return;
  const ViewDrag drag = viewDrag_;
  // The state is copied and cleared first, so the calls below, ReleaseCapture included, find no
  // drag running.
  viewDrag_ = {};
  zoomAnchor_.track.Reset();
  if (cancel) {
    if (drag.mode == kZoomTool && panel_.ZoomFactor() != drag.startZoom) {
      panel_.SetZoomFactor(drag.startZoom);
      if (MixerRegionType* settings = Settings()) settings->settings.zoomFactor = drag.startZoom;
      zoomSlider_.InvalidateAll();
      Rebuild();
    }
    // The scroll goes back after the zoom, because the saved offset was taken at the starting
    // zoom.
    pane_.SetScrollOffset(drag.startScroll.x, drag.startScroll.y);
    pane_.UpdateScrollBars();
  }
  ReleaseCapture();
}

// A running drag decides the cursor before the hover test does, so it stays the same when the
// pointer leaves the pane.
bool MixerRegion::UpdateCursor(Point point) {
  const EditorView* view = View();
  int index = kCursorArrow;
  if (title_.resized)
    index = kCursorSizeUpDown;
  else if (viewDrag_.mode == kSlideTool)
    index = kCursorOpenHand;
  else if (viewDrag_.mode == kZoomTool)
    index = kCursorZoomInOut;
  else if (view != nullptr && InterceptsHitTest(point))
    index = ViewTool() == kZoomBothTool ? kCursorZoomInOut : view->GetToolCursor();
  cursor = &ProgramSkin().cursors[std::size_t(index)];
  return true;
}
