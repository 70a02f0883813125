// The basic panes under Wine: a view of a Space, a timeline pane and a
// Scrollbar on an arrangement in a real window, photographed against its
// reference picture; and a timeline pane's ranges and grid on a DIB.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <memory>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/profiles/space_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "editor/view/timeline_region.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/controls/system_colors.h"
#include "gui/controls/theme_palette.h"
#include "gui/images/image_registry.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/arrangement/arrangement.h"
#include "regions/basic/basic_regions.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/editor/view/view_in_window_win32.h"
#include "tests/regions/pane_look_win32.h"
#include "tests/gui/painter/paint_canvas_win32.h"
#include "tests/support/model_fixtures.h"

namespace {

// Positions in these tests are multiples of this, so bar 5 starts at 5 * 65536 = 327680.
constexpr std::int64_t kBar = 65536;

// A timeline pane that paints what the base offers, in the usual order,
// with a vertical scroll bar in its side column.
class PaintedPane final : public TimelineRegion {
 public:
  explicit PaintedPane(RegionType& descriptor) : TimelineRegion(descriptor) { CreateVerticalScrollBar(); }
  void Paint(Painter& painter, const Rect& clip) override {
    // The shared lock spans the whole paint. FillRangeBackground takes the token as proof of it,
    // and the calls after it run inside the same scope.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // The background comes first because the ranges and cursors are painted over it; drawn later
    // it would cover them.
    FillRangeBackground(painter, token, false, kTimelineSet, clip);
    DrawLoopRange(painter, clip);
    DrawSegmentRange(painter, clip);
    DrawCursors(painter, clip);
    PaintSideColumn(painter, clip);
  }
};

struct Pane {
  RegionKind kind;
  int height;
};

// Owns a view, its profile and an arrangement with a selection and a loop that do not overlap. A
// test adds panes with Add(), then calls Show(), which hands profile and arrangement to the view.
class TimelinePanesTest : public WindowTestBase {
 protected:
  TimelinePanesTest() {
    tarvik_test::UsePaneLook(colors, images);
    RegisterBasicRegions();
    // The registration is not tied to the fixture's lifetime, so the destructor replaces this
    // factory with nullptr.
    RegisterRegionView(RegionKind::kTracks, [](RegionType& d) { return std::make_unique<PaintedPane>(d); });
    // Held to the end of the constructor, because creating the arrangement and the four setters
    // below all take the token of an exclusive lock.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 12 * kBar);
    arrangement->SetSelectionRange(token, 2 * kBar, 3 * kBar);
    arrangement->SetLoopRange(token, 5 * kBar, 7 * kBar);
    arrangement->SetLoopEnabled(token, true);
  }
  ~TimelinePanesTest() override {
    // Members die in reverse order, so the view goes before the window. Detaching it here keeps
    // the window from pointing at a destroyed root widget.
    window.SetRootWidget(nullptr);
    RegisterRegionView(RegionKind::kTracks, nullptr);
    SetTimelineServices({});
    SetCurrentImageRegistry(nullptr);
    // Comes last, so that signals raised by the steps above are delivered while the members still
    // exist.
    SignalQueue::DeliverPending();
  }

  // The cast below is unchecked: Descriptor must be the type that the factory makes for the kind,
  // such as SpaceRegionType for kSpace. The returned reference lets a test set further fields
  // before Show().
  template <class Descriptor = RegionType>
  Descriptor& Add(RegionKind kind, int height) {
    RegionType& region = profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(kind)), nullptr, true);
    // A tracks pane may take any height from 40 to 9999, with the given height as its last one.
    // For other kinds minimum and maximum coincide, which fixes the height.
    region.minHeight = kind == RegionKind::kTracks ? 40 : height;
    region.maxHeight = kind == RegionKind::kTracks ? 9999 : height;
    region.lastHeight = height;
    return static_cast<Descriptor&>(region);
  }
  // With inWindow the rect is ignored and the window gets a fixed frame; otherwise the view takes
  // the rect and is marked as shown without a window.
  void Show(const Rect& rect, bool inWindow) {
    view.SetProfile(&profile);
    if (inWindow) {
      tarvik_test::ShowViewInWindow(window, view, {60, 60, 640, 360}, arrangement.get());
      view.SetTimeRange(kBar, 9 * kBar);
      tarvik_test::SettleView(window);
      return;
    }
    view.SetRect(rect);
    view.SetShown(true);
    {
      // The block releases the lock before the signals are delivered, so a handler that takes the
      // lock itself does not meet this one.
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement.get());
    }
    SignalQueue::DeliverPending();
    view.SetTimeRange(kBar, 9 * kBar);
    // Handlers may queue further signals, so several rounds run to let the follow-up work settle
    // before a test looks at the view.
    for (int i = 0; i < 4; ++i) SignalQueue::DeliverPending();
  }

  ColorSetup colors;
  ImageRegistry images;
  PlainWindowType cls{"TarvikTestTimelinePanes"};
  // The window is built from the address of cls, so cls has to be declared before it.
  WindowBase window{&cls, 0, kWindowResizable};
  tarvik_test::Owned<Arrangement> arrangement;
  EditorProfile profile;
  // Declared last and so destroyed first, while the profile and the arrangement it was given are
  // still alive.
  EditorView view{false};
};

TEST_F(TimelinePanesTest, ASpaceATimelinePaneAndAScrollbarOnTheTimeAxis) {
  Add<SpaceRegionType>(RegionKind::kSpace, 6).fill = SpaceFill::kBump;
  Add(RegionKind::kTracks, 200);
  Add<SpaceRegionType>(RegionKind::kSpace, 8).fill = SpaceFill::kRecess;
  Add(RegionKind::kScrollbar, 17);
  Show({}, true);
  // Checks that all four added panes are shown before a picture is taken; with one missing, the
  // comparison would say little about the cause.
  ASSERT_EQ(view.ShownRegionCount(), 4);
  const Rect& client = window.ClientRect();
  const Rect area{0, 0, client.width, client.height};
  const ShotComparison shot = CheckReferenceShot(CaptureRect(H(window), area), {area.width, area.height},
                                                 "timeline_panes");
  // The count of differing pixels means something only for pictures of equal size, so a mismatch
  // ends the test here.
  ASSERT_TRUE(shot.referenceMatchesSize) << area.width << " x " << area.height;
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

TEST_F(TimelinePanesTest, RangesFromColumnZeroAndTheGridReachTheCanvas) {
  // With no left pane the time area begins at column 0, which the assertion on FirstColumn() below
  // confirms.
  profile.lastLeftPaneWidth = 0;
  Add(RegionKind::kTracks, 100);
  Show({0, 0, 420, 100}, false);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // Replaces the fixture's selection of bars 2 to 3. Bar 4 now lies between the selection's end
    // at 2 and the loop's start at 5, so its column can stand for the plain background.
    arrangement->SetSelectionRange(token, 0, 2 * kBar);
  }
  view.SetTimeRange(0, 8 * kBar);
  SignalQueue::DeliverPending();
  auto& pane = dynamic_cast<PaintedPane&>(*view.GetRegions().at(0));
  ASSERT_EQ(view.FirstColumn(), 0);
  ASSERT_EQ(pane.SegmentColumns().first, 0);

  Canvas canvas({420, 100});
  // The widget rect equals the canvas, so the pane's coordinates are also the bitmap's and At()
  // can be given view columns directly.
  canvas.painter.SetWidgetRect({0, 0, 420, 100});
  // Paint takes the shared lock itself; the exclusive one above has already ended with its block.
  pane.Paint(canvas.painter, {0, 0, 420, 100});
  // The segment of the first two bars is drawn from column 0 on: the
  // column after the bar line differs from the same column of bar 4. The
  // grid's lines are darker than the columns between them.
  EXPECT_NE(canvas.At(1, 50), canvas.At(view.TimeToX(4 * kBar) + 1, 50));
  const int line = view.TimeToX(5 * kBar);
  EXPECT_LT(canvas.Grey(line, 50), canvas.Grey(line + 3, 50));
}

}  // namespace
