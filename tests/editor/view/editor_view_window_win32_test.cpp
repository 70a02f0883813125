// An editor view in a real window on the virtual display: a profile of a
// Space pane, two test panes on the time axis and a Scrollbar pane over an
// arrangement, photographed and compared with its reference picture; a
// splitter drag with the real pointer, and a right press that cancels one;
// and the message of a view without a profile.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <memory>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/region.h"
#include "tests/editor/view/pane_profiles.h"
#include "editor/view/region_factories.h"
#include "core/system/font.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "model/arrangement/arrangement.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"
#include "tests/support/model_fixtures.h"

namespace {

constexpr int kHandle = 4;  // the top rows of a test pane start a splitter drag

// A pane on the time axis: a bar line every whole note in its colour, the
// left pane in grey.
class StripesRegion final : public Region {
 public:
  StripesRegion(RegionType& descriptor, ColorValue color) : Region(descriptor), color_(color) {}

  // The order matters, as later fills cover earlier ones: white ground, grey left pane, bar lines,
  // then the top line that marks the pane's boundary in the picture.
  void Paint(Painter& painter, const Rect& clip) override {
    const Rect all{0, 0, RectRef().width, RectRef().height};
    painter.FillSolidRect(all, 0xFFFFFF, clip);
    EditorView* view = View();
    // A pane outside a view has no time axis and stays white.
    if (view == nullptr) return;
    painter.FillSolidRect({0, 0, view->FirstColumn(), all.height}, 0xC0C0C0, clip);
    const std::int64_t end = view->GetVisibleEnd();
    // The start is rounded down to a bar, so 70000 begins at 65536. That line may fall before the
    // visible start, and the column test keeps it off the grey pane.
    for (std::int64_t t = view->GetVisibleStart() / 65536 * 65536; t <= end; t += 65536) {
      const int x = view->TimeToX(t);
      if (x >= view->FirstColumn()) painter.FillSolidRect({x, 0, 1, all.height}, color_, clip);
    }
    painter.FillSolidRect({0, 0, all.width, 1}, color_, clip);
  }
  // Counts the requests and opens nothing, so a test can tell whether a right click reached the
  // pane.
  void ShowContextMenu(Point) override { ++menus; }
  bool OnLeftDown(WidgetEvent& event) override {
    // Only the top rows start a drag, and only with a host to run it. Any other press is reported
    // as unhandled.
    if (event.y >= kHandle || Host() == nullptr) return false;
    // The event counts from the pane's top and the host from the view's, so row 1 of a pane at 230
    // is passed on as 231.
    Host()->BeginSplitterDrag(*this, event.y + RectRef().y);
    return true;
  }

  int menus = 0;

 private:
  ColorValue color_;
};

class EditorViewWindowTest : public WindowTestBase {
 protected:
  // The services and the pane factories are in place before Open sets a profile, since the panes
  // are made through them. Both registrations are global and are undone in the destructor.
  EditorViewWindowTest() {
    // A light panel and dark text, and a font of the program's size.
    CurrentThemePalette().Set(ThemePalette::kPanelBackground, 0xD8D8D8);
    CurrentThemePalette().Set(ThemePalette::kText, 0x402010);
    font.Create({14, 0, kFontSizeInPixels, L"Tahoma"});
    EditorViewServices services;
    services.normalFont = &font;
    SetEditorViewServices(services);
    RegisterRegionView(RegionKind::kTracks, [](RegionType& d) { return std::make_unique<StripesRegion>(d, 0x800000); });
    RegisterRegionView(RegionKind::kCurve, [](RegionType& d) { return std::make_unique<StripesRegion>(d, 0x008000); });
    {
      // The exclusive lock ends with this block, so it is not held while the window is shown and
      // its messages run.
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      arrangement.reset(new Arrangement(token));
      arrangement->SetEndPosition(token, 65536 * 12);
    }
    window.SetFrameRect({60, 60, 640, 360});
    window.Show();
    PumpMessages();
  }
  ~EditorViewWindowTest() override {
    // The view is destroyed before the window, which must no longer refer to it by then.
    window.SetRootWidget(nullptr);
    RegisterRegionView(RegionKind::kTracks, nullptr);
    RegisterRegionView(RegionKind::kCurve, nullptr);
    // The services hold a pointer to this fixture's font, so they are cleared before the font
    // goes.
    SetEditorViewServices({});
  }

  // Builds the stack at the window's client size. Without panes no profile is set, which is the
  // state the last test needs.
  void Open(std::initializer_list<Pane> panes) {
    AddPanes(profile, panes);
    if (panes.size() != 0) view.SetProfile(&profile);
    const Rect& client = window.ClientRect();
    view.SetRect({0, 0, client.width, client.height});
    window.SetRootWidget(&view);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement.get());
    }
    // Queued signals run before the range is set, so their handlers cannot change it afterwards.
    // The range then covers eight of the arrangement's twelve bars, starting at the second.
    SignalQueue::DeliverPending();
    view.SetTimeRange(65536, 65536 * 9);
    Settle();
  }
  void Settle() { SettleWindow(window); }
  std::vector<int> Heights() const {
    std::vector<int> heights;
    for (int i = 0; i < view.ShownRegionCount(); ++i) heights.push_back(view.GetRegions()[i]->RectRef().height);
    return heights;
  }
  void ExpectShot(const std::string& name) {
    const Rect& client = window.ClientRect();
    const Rect area{0, 0, client.width, client.height};
    const ShotComparison shot = CheckReferenceShot(CaptureRect(H(window), area), {area.width, area.height}, name);
    // The size comes first, since a count of differing pixels means something only for pictures of
    // equal size.
    ASSERT_TRUE(shot.referenceMatchesSize) << area.width << " x " << area.height;
    EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
  }
  // The real pointer moves in screen coordinates, so the client point is converted first.
  std::wstring ScreenPoint(int x, int y) {
    const Point at = window.ClientToScreen({x, y});
    return XdotoolPoint({at.x, at.y});
  }

  Font font;
  PlainWindowType cls{"TarvikTestEditorView"};
  WindowBase window{&cls, 0, kWindowResizable};
  tarvik_test::Owned<Arrangement> arrangement;
  EditorProfile profile;
  // Members are destroyed in reverse order: the view goes before the profile and the arrangement
  // it points to.
  EditorView view{false};
};

TEST_F(EditorViewWindowTest, AProfileOpensAsAStackOfPanesOnTheTimeAxis) {
  Open({{RegionKind::kSpace, 12, 12, 12},
        {RegionKind::kTracks, 40, 9999, 150},
        {RegionKind::kCurve, 40, 9999, 80},
        {RegionKind::kScrollbar, 16, 16, 16}});
  const int height = window.ClientRect().height;
  // The fixed panes keep 12 and 16, the curve pane its last height of 80, and the Tracks pane
  // takes the rest in place of its 150: the height less 12 + 80 + 16.
  EXPECT_EQ(Heights(), (std::vector<int>{12, height - 108, 80, 16}));
  EXPECT_EQ(view.FirstColumn(), 50);
  // The range starts at 65536, so that time lies at the first column right of the left pane.
  EXPECT_EQ(view.TimeToX(65536), 50);
  ExpectShot("editor_view");
}

TEST_F(EditorViewWindowTest, ASplitterDragMovesTheBoundaryAndARightPressCancelsIt) {
  if (!XdotoolInstalled()) GTEST_SKIP() << "xdotool is not installed";
  Open({{RegionKind::kTracks, 40, 9999, 150}, {RegionKind::kCurve, 40, 9999, 80}});
  const std::vector<int> before = Heights();
  const int boundary = before[0];
  // The press is on row 1 of the lower pane, inside its handle. From boundary + 1 to boundary - 59
  // the pointer goes up 60, and the boundary must do the same. The button stays down for the
  // cancelling press.
  ASSERT_TRUE(Xdotool(L"mousemove " + ScreenPoint(300, boundary + 1) + L" mousedown 1 mousemove " +
                      ScreenPoint(300, boundary - 20) + L" mousemove " + ScreenPoint(300, boundary - 59)));
  // The pointer's events arrive through the display some time after the command returns, so the
  // test pumps messages until the height is reached.
  EXPECT_TRUE(PumpUntil([&] { return Heights()[0] == boundary - 60; })) << Heights()[0];
  EXPECT_TRUE(view.IsSplitterDragging());
  ASSERT_TRUE(Xdotool(L"mousedown 3"));
  EXPECT_TRUE(PumpUntil([&] { return !view.IsSplitterDragging(); }));
  EXPECT_EQ(Heights(), before);
  ASSERT_TRUE(Xdotool(L"mouseup 3 mouseup 1"));
  // A menu wrongly opened by the release would be counted during this pumping, before the count is
  // read.
  PumpMessages(20);
  // The release of the right press that cancelled the drag opens no menu;
  // a right click of its own does.
  auto& curve = static_cast<StripesRegion&>(*view.GetRegions()[1]);
  EXPECT_EQ(curve.menus, 0);
  ASSERT_TRUE(Xdotool(L"mousemove " + ScreenPoint(300, boundary + 30) + L" click 3"));
  EXPECT_TRUE(PumpUntil([&] { return curve.menus == 1; }));

  // This drag goes from + 1 to + 31 and ends with a release, so the boundary keeps its 30 rows.
  ASSERT_TRUE(Xdotool(L"mousemove " + ScreenPoint(300, boundary + 1) + L" mousedown 1 mousemove " +
                      ScreenPoint(300, boundary + 20) + L" mousemove " + ScreenPoint(300, boundary + 31) +
                      L" mouseup 1"));
  EXPECT_TRUE(PumpUntil([&] { return !view.IsSplitterDragging() && Heights()[0] == boundary + 30; }))
      << Heights()[0];
  // The finished drag also reaches the profile: the lower pane's descriptor remembers the 30 rows
  // it lost.
  EXPECT_EQ(view.GetRegions()[1]->Descriptor()->lastHeight, before[1] - 30);
}

TEST_F(EditorViewWindowTest, WithoutAProfileTheViewSaysSo) {
  Open({});
  EXPECT_TRUE(view.GetRegions().empty());
  ExpectShot("editor_view_no_profile");
}

}  // namespace
