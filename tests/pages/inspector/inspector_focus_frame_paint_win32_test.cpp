// An object panel draws the frame around its list while the list has the
// keyboard focus, two pixels wide and two pixels outside the list.
#include <gtest/gtest.h>

#include "tests/gui/painter/paint_canvas_win32.h"

#include "core/signals/signal_queue.h"
#include "pages/inspector/track_inspector.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

class FocusFramePaintTest : public ArrangementTest {
 protected:
  FocusFramePaintTest() {
    // Two colours the frame cannot be confused with.
    CurrentThemePalette().Set(ThemePalette::kPanelBackground, MakeColor(200, 200, 200));
    CurrentThemePalette().Set(ThemePalette::kSelection, MakeColor(0, 80, 240));
    track = Add(0);
    inspector.SetRect({0, 0, 300, 900});
    inspector.SetTrack(track);
    SignalQueue::DeliverPending();
    inspector.ExpandSection(TrackInspector::kDeviceSection);
  }
  ~FocusFramePaintTest() override {
    inspector.SetTrack(nullptr);
    CurrentThemePalette() = kept;
  }

  // Blue, green, red of the panel's pixel just outside its list's left edge.
  std::array<int, 3> BesideTheList() {
    InspectorObjectPanel& panel = inspector.ObjectPanel(InspectorPanelKind::kDevice);
    const Rect size{0, 0, panel.RectRef().width, panel.RectRef().height};
    Canvas canvas({size.width, size.height});
    canvas.painter.SetWidgetRect(size);
    panel.Paint(canvas.painter, size);
    const Rect list = panel.List().RectRef();
    return canvas.At(list.x - 1, list.y + 10);
  }
  static std::array<int, 3> Channels(ColorValue color) {
    color = ResolveThemeColor(color);
    return {BlueOf(color), GreenOf(color), RedOf(color)};
  }

  ThemePalette kept = CurrentThemePalette();
  Track* track = nullptr;
  TrackInspector inspector{[] {
    TrackInspectorServices s;
    s.buttonSize = [] { return 21; };
    s.animations = [] { return false; };
    return s;
  }()};
};

TEST_F(FocusFramePaintTest, TheFrameShowsWhileTheListHasTheFocus) {
  EXPECT_EQ(BesideTheList(), Channels(ThemeColorRef(ThemePalette::kPanelBackground)));
  inspector.SetChainFocused(true);
  ASSERT_TRUE(inspector.ObjectPanel(InspectorPanelKind::kDevice).List().IsFocused());
  EXPECT_EQ(BesideTheList(), Channels(ThemeColorRef(ThemePalette::kSelection)));
}

}  // namespace
