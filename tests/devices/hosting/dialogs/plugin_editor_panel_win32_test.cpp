// The host-drawn editor panel in a real window on a virtual display: the
// editor moves into the scrolling pane while the window is lower than the
// editor and out again, lays out again on appearance, touch and editor size
// changes while shown, and the margins are painted darkened.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <algorithm>

#include "core/signals/signal_queue.h"
#include "devices/hosting/dialogs/plugin_editor_panel.h"
#include "gui/controls/theme_palette.h"
#include "tests/gui/painter/paint_canvas_win32.h"

namespace {

// An editor at most 300 wide and always 200 high, on an orange background.
class FixedTestEditor : public EffectEditor {
 public:
  explicit FixedTestEditor(int& layouts) : EffectEditor(nullptr, nullptr, EffectEditorMode::PluginWindow), layouts_(layouts) {
    backgroundColor = MakeColor(200, 100, 50);
    SetSize(300, 200);
  }
  // Counts each call, even one that leaves the size as it was, so the tests can tell how often the
  // panel laid its editor out. With fill set, an available width of 250 gives 250 and one of 420
  // gives 300.
  void Layout(PixelSize available, bool fill, PixelSize /*fallback*/) override {
    ++layouts_;
    SetSize(fill ? std::min(available.width, 300) : 300, 200);
  }
  void Paint(Painter& painter, const Rect& clip) override {
    painter.FillSolidRect({0, 0, RectRef().width, RectRef().height}, BackgroundColor(), clip);
  }

 private:
  // Refers to the fixture's counter, so the test can read the count without reaching into the
  // editor.
  int& layouts_;
};

// A window whose root widget fills its client area.
class PanelHostWindow : public WindowBase {
 public:
  explicit PanelHostWindow(WindowClassRecord* cls) : WindowBase(cls, 0, kWindowResizable) {}
  // Keeps the root as high as the client area, which is how a change of the frame height reaches
  // the panel.
  void OnResized() override {
    if (Widget* root = RootWidget()) root->SetRect({0, 0, ClientRect().width, ClientRect().height});
  }
};

class PluginEditorPanelTest : public WindowTestBase {
 protected:
  int layouts = 0;
  Signal appearance;
  TaggedWindowType windowClass;
};

TEST_F(PluginEditorPanelTest, TheEditorScrollsOnlyWhileTheWindowIsLowerThanIt) {
  PluginEditorPanel panel(new FixedTestEditor(layouts), &appearance);
  EXPECT_EQ(panel.RectRef().width, 300);
  EXPECT_EQ(panel.RectRef().height, 200);
  PanelHostWindow window(&windowClass);
  window.SetRootWidget(&panel);
  window.SetFrameRect({100, 100, 420, 400});
  ASSERT_TRUE(window.Show());
  PumpMessages();
  // These are frame heights. 150 and 120 leave less than the editor's 200, and having two of them
  // in a row checks that the editor stays in the pane; the last step checks that it comes back
  // out.
  struct Step {
    int frameHeight;
    bool scrolling;
  } steps[] = {{400, false}, {150, true}, {120, true}, {420, false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.frameHeight);
    window.SetFrameRect({100, 100, 420, step.frameHeight});
    PumpMessages();
    ASSERT_EQ(panel.RectRef().height, window.ClientRect().height);
    EXPECT_EQ(panel.IsScrolling(), step.scrolling);
    // The cast gives both arms of the conditional the type Widget*.
    EXPECT_EQ(panel.Editor()->Parent(), step.scrolling ? &panel.Pane().Content() : static_cast<Widget*>(&panel));
    EXPECT_EQ(panel.Editor()->RectRef().width, 300);
    if (step.scrolling) {
      // The content keeps the editor's full height while the pane shrinks with the panel; the
      // difference is what can be scrolled.
      EXPECT_EQ(panel.Pane().Content().RectRef().height, 200);
      EXPECT_EQ(panel.Pane().RectRef().height, panel.RectRef().height);
    }
  }
  // The panel is a local of the test, so it is detached from the window before either goes out of
  // scope.
  window.SetRootWidget(nullptr);
}

TEST_F(PluginEditorPanelTest, AppearanceTouchAndEditorChangesLayOutAgainWhileShown) {
  PluginEditorPanel panel(new FixedTestEditor(layouts), &appearance);
  PanelHostWindow window(&windowClass);
  window.SetRootWidget(&panel);
  window.SetFrameRect({100, 100, 420, 400});
  ASSERT_TRUE(window.Show());
  PumpMessages();
  // Delivers what showing the window may have queued, so that the count taken next is a clean
  // baseline for the three changes below.
  SignalQueue::DeliverPending();
  int before = layouts;
  appearance.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(layouts, before + 1);
  // Toggling, rather than setting a fixed value, makes this a real change whatever the mode was.
  panel.Pane().SetTouchMode(!panel.Pane().IsTouchMode());
  SignalQueue::DeliverPending();
  EXPECT_EQ(layouts, before + 2);
  panel.Editor()->Changed.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(layouts, before + 3);

  ASSERT_TRUE(window.Hide());
  // Taken again after Hide, so a layout made while hiding would not be mistaken for a reaction to
  // the signal.
  before = layouts;
  appearance.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(layouts, before);
  window.SetRootWidget(nullptr);
}

TEST_F(PluginEditorPanelTest, TheMarginsArePaintedInTheEditorsColourDarkened) {
  PluginEditorPanel panel(new FixedTestEditor(layouts), &appearance);
  panel.SetShown(true);
  // Leaves a margin of 100 on the right and 100 below, which the probes at x = 350 and y = 250
  // fall into.
  panel.SetSize(400, 300);  // the editor keeps 300 x 200
  Canvas canvas({400, 300});
  panel.PaintTree(canvas.painter, {0, 0, 400, 300});
  // Channels are in blue, green, red order, the reverse of the MakeColor arguments. The margin has
  // three quarters of each: 200 becomes 150, 100 becomes 75 and 50 becomes 38 after rounding.
  const std::array<int, 3> editorBgr{50, 100, 200}, marginBgr{38, 75, 150};
  EXPECT_EQ(canvas.At(100, 100), editorBgr);
  EXPECT_EQ(canvas.At(350, 100), marginBgr) << "right of the editor";
  EXPECT_EQ(canvas.At(350, 250), marginBgr);
  EXPECT_EQ(canvas.At(100, 250), marginBgr) << "below the editor";

  // Without an editor: the first theme colour darkened, everywhere.
  PluginEditorPanel empty(nullptr, nullptr);
  empty.SetShown(true);
  empty.SetSize(100, 80);
  EXPECT_FALSE(empty.IsScrolling());
  Canvas bare({100, 80});
  empty.PaintTree(bare.painter, {0, 0, 100, 80});
  // Worked out from the current palette, so the check holds for whichever theme is active.
  const ColorValue dark = DarkenColor(CurrentThemePalette().Get(0), 64);
  const std::array<int, 3> darkBgr{BlueOf(dark), GreenOf(dark), RedOf(dark)};
  EXPECT_EQ(bare.At(0, 0), darkBgr);
  EXPECT_EQ(bare.At(99, 79), darkBgr);
}

}  // namespace
