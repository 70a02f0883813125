/*
 * Runs a real project window frame against a fake window, calling its mouse, key, tick and resize
 * handlers directly and reading back its layout, settings and page visibility. The fixture
 * supplies the frame with a fixed text width and a clock that the tests advance by hand, so no
 * real window, font or timer takes part. The settings tests pass values through an in-memory setup
 * to the frame and back out again. The last test builds a frame of its own to see which services
 * reach its inspector.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/setup/ini_file.h"
#include "pages/frame/project_window_frame.h"
#include "tests/gui/widgets/widget_fixtures.h"
#include "tests/support/temp_folder.h"

namespace {

// The frame asks its window whether it is maximised, so flipping this flag is enough to stage
// either state. A resize or a tick must follow before the frame's layout is checked.
struct MaximizableWindow : FakeWindow {
  bool IsMaximized() const override { return maximized; }
  bool maximized = false;
};

// The member order matters: the clock value and the window come before the frame, so both exist
// when it is built and outlive it when the fixture is torn down.
class FrameTest : public ::testing::Test {
 protected:
  FrameTest() : frame_(Environment()) {
    frame_.AttachToWindow(&window_);
    frame_.SetShown(true);
    frame_.SetRect({0, 0, 1200, 700});
  }

  FrameEnvironment Environment() {
    FrameEnvironment env;
    // Seven pixels a character keeps text widths the same on every machine.
    env.textWidth = [](std::wstring_view text) { return static_cast<std::int32_t>(text.size()) * 7; };
    // The clock is read through the fixture at each call, so a later change to now_ is seen by the
    // frame without telling it.
    env.milliseconds = [this] { return now_; };
    return env;
  }

  bool Press(bool left, Point at) {
    WidgetEvent event{left ? kEventLeftButton : kEventRightButton, 0, at.x, at.y};
    return left ? frame_.OnLeftDown(event) : frame_.OnRightDown(event);
  }
  bool Move(Point at) {
    WidgetEvent event{kEventMouseMove, 0, at.x, at.y};
    return frame_.OnMouseMove(event);
  }
  void ClickTab(DropDownSelector& page) {
    // A control's click names its sender by address in the event's data, and the frame finds the
    // page to toggle by comparing it with the tab buttons.
    WidgetEvent event{kEventControlClicked, 0, 0, 0, reinterpret_cast<std::uintptr_t>(&page.Button())};
    EXPECT_TRUE(frame_.HandleEvent(event));
  }

  std::uint32_t now_ = 1000;
  MaximizableWindow window_;
  ProjectWindowFrame frame_;
};

}  // namespace

TEST_F(FrameTest, SplitterDragsAndARightPressPutsTheWidthBack) {
  frame_.ShowInspectorPage(true);
  // A copy, so the points below keep to where the splitter stood before the drag moved it.
  const Rect splitter = frame_.Layout().leftSplitter;
  ASSERT_TRUE(Press(true, {splitter.x + 2, 300}));
  // Pressed at 2 and moved to 102 pixels past the splitter's left edge, the pointer has gone 100
  // to the right, which takes the width from 300 to 400.
  Move({splitter.x + 102, 300});
  EXPECT_EQ(frame_.Settings().inspector.width, 400);
  EXPECT_EQ(frame_.Layout().inspectorPage.width, 400);
  Move({1190, 300});  // the centre keeps its 100 pixels
  // The 5 is the strip between a side page and the centre, so the widest page here is 1095.
  EXPECT_EQ(frame_.Settings().inspector.width, 1200 - 100 - 5);
  // The right press is consumed only because a drag is running. It ends the drag and restores the
  // width from before the left press, not the one from the last move.
  EXPECT_TRUE(Press(false, {1190, 300}));
  EXPECT_EQ(frame_.Settings().inspector.width, 300);
  EXPECT_EQ(frame_.Layout().inspectorPage.width, 300);
  EXPECT_FALSE(Press(false, {10, 300}));  // no drag any more

  // Outside the splitter nothing starts.
  EXPECT_FALSE(Press(true, {splitter.x + 50, 300}));
}

TEST_F(FrameTest, TabClicksOpenAndCloseTheSidePages) {
  ClickTab(frame_.InspectorPage());
  EXPECT_TRUE(frame_.InspectorPage().IsVisible());
  ClickTab(frame_.BrowserPageHost());  // the browser closes the inspector
  EXPECT_FALSE(frame_.InspectorPage().IsVisible());
  EXPECT_TRUE(frame_.BrowserPageHost().IsVisible());
  // An open side page pushes the centre over by its width and the 5 pixel strip: 450 + 5.
  EXPECT_EQ(frame_.Layout().centre.x, 455);
  ClickTab(frame_.BrowserPageHost());
  EXPECT_EQ(frame_.Layout().centre.x, 0);
  ClickTab(frame_.HelpPage());
  EXPECT_TRUE(frame_.HelpPage().IsVisible());
  // The help page is on the other side, so it shortens the centre rather than moving it.
  EXPECT_EQ(frame_.Layout().centre.width, 1200 - 455);
  EXPECT_TRUE(frame_.StartPageOpen());
}

TEST_F(FrameTest, AutoHiddenMenuBarShowsAfterTheWaitAtTheTopEdge) {
  window_.maximized = true;
  frame_.SetAutoHideMenuBar(true);
  // Turning the mode on hides nothing by itself; the bar goes at the next tick that finds the
  // pointer elsewhere.
  EXPECT_EQ(frame_.AutoHide(), ProjectWindowFrame::AutoHideState::kWatching);
  window_.cursor = {400, 300};  // the pointer is away from the menu bar
  frame_.OnAutoHideTick();
  EXPECT_EQ(frame_.AutoHide(), ProjectWindowFrame::AutoHideState::kHidden);
  // Hidden means moved up by its own height of 21, just above the window's top edge.
  EXPECT_EQ(frame_.Layout().menuBar.y, -21);

  window_.cursor = {400, 0};
  // The wait starts at this move, with the clock at 1000.
  Move({400, 0});
  EXPECT_EQ(frame_.AutoHide(), ProjectWindowFrame::AutoHideState::kWaiting);
  // 400 ms after the move is too early, and 600 ms, after the next step, is long enough.
  now_ += 400;
  frame_.OnAutoHideTick();
  EXPECT_EQ(frame_.AutoHide(), ProjectWindowFrame::AutoHideState::kWaiting);
  now_ += 200;
  frame_.OnAutoHideTick();
  EXPECT_EQ(frame_.AutoHide(), ProjectWindowFrame::AutoHideState::kWatching);
  EXPECT_EQ(frame_.Layout().menuBar.y, 0);

  // A restored window keeps its menu bar.
  window_.maximized = false;
  // Switching the mode off and on makes the frame enter it afresh, now with a window that is not
  // maximised.
  frame_.SetAutoHideMenuBar(false);
  frame_.SetAutoHideMenuBar(true);
  frame_.OnResized();
  EXPECT_EQ(frame_.Layout().menuBar.y, 0);
  EXPECT_FALSE(frame_.MenuBar().WindowButtonsShown());
}

TEST_F(FrameTest, WindowButtonsOnlyWhileMaximised) {
  window_.maximized = true;
  frame_.OnResized();
  ASSERT_TRUE(frame_.MenuBar().WindowButtonsShown());
  // The close button ends at the right edge: 1200 - 27 puts its left at 1173.
  EXPECT_EQ(frame_.MenuBar().ButtonAt(MenuBarPanel::kCloseButton).GetRect(), (Rect{1200 - 27, 0, 27, 21}));
  window_.maximized = false;
  frame_.OnResized();
  EXPECT_FALSE(frame_.MenuBar().WindowButtonsShown());
}

TEST_F(FrameTest, LoadedPagesAreOpenedAndLaidOut) {
  tarvik_test::TempFolder folder;
  IniFile setup(folder.Path(L"setup.ini"));
  // The section names are the prefix given to LoadSettings with the page's name added. Both pages
  // are stored as open, but as they exclude each other only the browser is shown.
  setup.SetValue("AppWindowInspector", "PageOpen", "1");
  setup.SetValue("AppWindowBrowser", "PageOpen", "1");
  setup.SetValue("AppWindowBrowser", "PageWidth", "250");
  EXPECT_TRUE(frame_.LoadSettings(setup, "AppWindow"));
  EXPECT_FALSE(frame_.InspectorPage().IsVisible());
  EXPECT_TRUE(frame_.BrowserPageHost().IsVisible());
  // The stored width of 250 plus the 5 pixel strip.
  EXPECT_EQ(frame_.Layout().centre.x, 255);
  setup.DiscardChanges();
}

TEST_F(FrameTest, TheInspectorSectionComesBackKeyForKeyWithTheInspectorsOwnValues) {
  tarvik_test::TempFolder folder;
  IniFile setup(folder.Path(L"in.ini"));
  // The order counts as well as the values, since the saved entries are compared with this table
  // by index.
  const std::pair<const char*, const char*> keys[] = {
      {"PageWidth", "320"},   {"PageOpen", "0"},          {"ShowColorPicker", "0"},
      {"ShowRack", "1"},      {"ShowEditors", "1"},       {"ShowLists", "1"},
      {"ShowMaster", "1"},    {"ShowNewEffectButtons", "1"}, {"ShowGain", "1"},
      {"ShowPan", "1"},       {"ShowSend", "1"},          {"SmallSizeRack", "1"},
      {"ControlType", "Dial"}, {"RackHeight", "10"},
  };
  for (const auto& [key, value] : keys) setup.SetValue("AppWindowInspector", key, value);
  frame_.LoadSettings(setup, "AppWindow");
  setup.DiscardChanges();
  EXPECT_FALSE(frame_.Inspector().Settings().showColorPicker);
  EXPECT_EQ(frame_.Inspector().Settings().controlType, RackControlType::kDial);
  EXPECT_EQ(frame_.Inspector().Settings().rackHeight, 10);

  // A change made in the page is what the next save writes.
  frame_.Inspector().SetShowColorPicker(true);
  // A second file, so that its section holds nothing but what the frame writes.
  IniFile saved(folder.Path(L"out.ini"));
  frame_.SaveSettings(saved, "AppWindow");
  const std::vector<IniFile::KeyValue> written = saved.SectionEntries("AppWindowInspector");
  // The loop indexes both lists with one counter, so a different count has to stop the test here.
  ASSERT_EQ(written.size(), std::size(keys));
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(written[i].key, keys[i].first);
    // Index 2 is ShowColorPicker, loaded as 0 and switched on above; the others must return as
    // they were loaded.
    EXPECT_EQ(written[i].value, i == 2 ? "1" : keys[i].second) << written[i].key;
  }
  saved.DiscardChanges();
}

TEST_F(FrameTest, F7OpensTheBrowserWithTheFocusThenClosesIt) {
  frame_.SetChainFocused(true);  // the window has the keyboard focus
  // The object browser, the page's first panel, takes it.
  ListControl& files = frame_.Browser().ObjectPanel().list;
  // The presses run in sequence on one frame, so each row starts from the state the row before it
  // left.
  const struct {
    int flags;
    bool consumed;
    bool shown;
    bool focused;
  } presses[] = {
      {0, true, true, true},             // opens, the file list takes the focus
      {kKeyRepeat, false, true, true},   // repeats do nothing
      {kKeyShift, false, true, true},    // nor do other combinations
      {0, true, false, false},           // the focused browser closes
  };
  for (const auto& p : presses) {
    // 118 is the virtual key code of F7, and flags of 0 mean a plain first press.
    EXPECT_EQ(frame_.OnAppKey(118, p.flags), p.consumed) << p.flags;
    EXPECT_EQ(frame_.BrowserPageHost().IsVisible(), p.shown) << p.flags;
    EXPECT_EQ(files.IsFocused(), p.focused) << p.flags;
  }
  // Shown without the focus: the first F7 only moves the focus into it.
  ClickTab(frame_.BrowserPageHost());
  ASSERT_FALSE(files.IsFocused());
  EXPECT_TRUE(frame_.OnAppKey(118, 0));
  EXPECT_TRUE(frame_.BrowserPageHost().IsVisible());
  EXPECT_TRUE(files.IsFocused());
}

TEST(FrameInspectorServices, TheInspectorFollowsTheAnimationSettingAndTheHeartbeat) {
  // The lambdas and the tick pointer refer to these locals, which are declared before the frame
  // and so outlive it.
  bool animations = false;
  Signal tick;
  std::uint32_t now = 7;
  FrameEnvironment env;
  env.animations = [&animations] { return animations; };
  env.pages.tick = &tick;
  env.pages.milliseconds = [&now] { return now; };
  ProjectWindowFrame frame(env);
  const TrackInspectorServices& services = frame.Inspector().Services();
  // Calling an empty std::function throws, so its presence is asserted before the call.
  ASSERT_TRUE(services.animations);
  EXPECT_FALSE(services.animations());
  animations = true;
  EXPECT_TRUE(services.animations()) << "read at each expansion, so a changed setting holds at once";
  // The address is compared because the inspector must listen to this very signal, not to a copy.
  EXPECT_EQ(services.tick, &tick);
  ASSERT_TRUE(services.milliseconds);
  EXPECT_EQ(services.milliseconds(), 7u);
}
