// Top-level windows on the virtual display: input order, the modal guard,
// the system menu key, sizes, frameless maximising, screen layouts, window
// layouts and placement, and the heartbeat's wake.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>

#include "core/signals/signal_queue.h"
#include "gui/windows/window_layout.h"
#include "tests/gui/widgets/widget_fixtures.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using Log = std::vector<std::string>;

// A shown main window whose root covers the client area with one focusable
// child at (20, 20, 50, 30).
class MainWindowTest : public WindowTestBase {
 protected:
  MainWindowTest() {
    window = std::make_unique<TaggedWindow>(&cls, kWindowMain | kWindowResizable);
    root.SetRect({0, 0, 400, 300});
    child.SetParent(&root);
    child.focusable = true;
    window->SetRootWidget(&root);
    window->SetFrameRect({50, 50, 420, 340});
    window->Show();
    PumpMessages();
    log.clear();
  }
  ~MainWindowTest() override {
    window->SetRootWidget(nullptr);
    window.reset();
  }

  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) { return SendMessageW(H(*window), message, wParam, lParam); }

  Log log;
  PlainWindowType cls{"TarvikTestMain"};
  std::unique_ptr<TaggedWindow> window;
  LoggingWidget root{"root", log, {0, 0, 400, 300}};
  LoggingWidget child{"child", log, {20, 20, 50, 30}};
};

TEST_F(MainWindowTest, AClickMovesThereFirstThenFocusesThenPresses) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 25));
  EXPECT_EQ(log, (Log{"root:enter", "child:enter", "child:move@10,5", "root:move@30,25", "child:focus", "root:focus",
                      "child:leftdown", "root:leftdown"}));
  EXPECT_TRUE(child.IsFocused());
  log.clear();
  Send(WM_LBUTTONUP, 0, MAKELPARAM(30, 25));  // same place: no move, no focus step
  EXPECT_EQ(log, (Log{"child:leftup", "root:leftup"}));
  log.clear();
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 25));
  EXPECT_EQ(log, (Log{"child:leftdown+double", "root:leftdown+double"}));
}

TEST_F(MainWindowTest, KeysRunFromTheFocusedWidgetUpAndThenToTheApplication) {
  child.SetFocus();
  PumpMessages();
  log.clear();
  EXPECT_EQ(Send(WM_KEYDOWN, 'A', 0x001E0001), 0);  // unhandled: default processing
  EXPECT_EQ(log, (Log{"child:key65", "root:key65"}));
  EXPECT_EQ(app.log, (Log{"app:unhandled65", "app:after65"}));

  // Alt reaches the key handlers; the menu key command is swallowed.
  log.clear();
  app.log.clear();
  root.takesKey = VK_MENU;
  EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_MENU, 0x20380001), 0);
  EXPECT_EQ(Send(WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xE0380001)), 0);
  EXPECT_EQ(log, (Log{"child:key18", "root:key18", "child:key18", "root:key18"}));
  EXPECT_EQ(app.log, (Log{"app:after18", "app:after18"}));
  EXPECT_EQ(Send(WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
}

TEST_F(MainWindowTest, WhileAModalDialogRunsClicksElsewhereAreDroppedButKeysAreNot) {
  TaggedWindow dialog(nullptr, kWindowModalDialog);
  manager.modalStack.push_back(&dialog);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 25));
  Send(WM_MOUSEMOVE, 0, MAKELPARAM(35, 25));
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(80, 80));
  EXPECT_TRUE(log.empty());
  Send(WM_KEYDOWN, 'B', 0x00300001);
  EXPECT_FALSE(log.empty());
  manager.modalStack.clear();
  log.clear();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 25));
  EXPECT_FALSE(log.empty());
}

TEST_F(MainWindowTest, ClosingTheMainWindowAsksTheApplicationToQuit) {
  Send(WM_CLOSE, 0, 0);
  EXPECT_EQ(app.quits, 1);
  EXPECT_TRUE(window->IsShown());
}

TEST_F(MainWindowTest, TheHeartbeatsWakeTicksDeliversAndIsAnswered) {
  int ticks = 0;
  SignalCallback listener(&ticks, [](void* count) { ++*static_cast<int*>(count); });
  listener.ConnectTo(app.tick);
  EXPECT_EQ(Send(WM_APP, 0, 0), 0);
  EXPECT_EQ(ticks, 1);  // delivered inside the wake, not later
  EXPECT_EQ(app.wakes, 1);
}

TEST_F(MainWindowTest, SizesStayWithinTheTrackingLimits) {
  MINMAXINFO info{};
  info.ptMinTrackSize = {20, 20};
  info.ptMaxTrackSize = {1600, 12000};
  EXPECT_EQ(Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(info.ptMinTrackSize.x, 100);
  EXPECT_EQ(info.ptMinTrackSize.y, 50);
  EXPECT_EQ(info.ptMaxTrackSize.x, 9999);
  EXPECT_EQ(info.ptMaxTrackSize.y, 12000);

  SetWindowPos(H(*window), nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
  PumpMessages();
  EXPECT_GE(window->FrameRect().width, 100);
  EXPECT_GE(window->FrameRect().height, 50);
  RECT client;
  GetClientRect(H(*window), &client);
  EXPECT_EQ(window->ClientRect().width, client.right);
}

TEST_F(MainWindowTest, PaintingReachesTheWidgetsOnceThroughOneBackBuffer) {
  InvalidateRect(H(*window), nullptr, FALSE);
  UpdateWindow(H(*window));
  const auto paints = [&](const std::string& who) {
    return std::count_if(log.begin(), log.end(), [&](const std::string& s) { return s.rfind(who + ":paint", 0) == 0; });
  };
  EXPECT_EQ(paints("root"), 1);
  EXPECT_EQ(paints("child"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "child:paint(0,0,50,30)"), 1);
}

class FramelessWindowTest : public WindowTestBase {};

TEST_F(FramelessWindowTest, MaximisingFillsTheWorkAreaWithoutFrameAndRestoringBringsTheStyleBack) {
  PlainWindowType mainType{"TarvikTestMain2"};
  PlainWindowType frameType{"TarvikTestFrame"};
  struct Case {
    std::uint32_t flags;
    LONG restored;
  };
  TaggedWindow main(&mainType, kWindowMain);
  main.Show();
  const Case cases[] = {
      {kWindowProjectFrame | kWindowResizable, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME},
      {kWindowProjectFrame, WS_CAPTION | WS_SYSMENU},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    TaggedWindow frame(&frameType, c.flags);
    frame.SetFrameRect({100, 100, 400, 300});
    frame.Show();
    PumpMessages();
    ShowWindow(H(frame), SW_MAXIMIZE);
    PumpMessages();
    // The caption stays in the style (Wine clips the pointer to a window
    // that fills the screen without one), the client area is the whole
    // window all the same.
    EXPECT_EQ(GetWindowLongW(H(frame), GWL_STYLE) & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME), c.restored);
    RECT client;
    GetClientRect(H(frame), &client);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(H(frame), MONITOR_DEFAULTTOPRIMARY), &info);
    RECT r;
    GetWindowRect(H(frame), &r);
    EXPECT_EQ(r.left, info.rcWork.left);
    EXPECT_EQ(r.top, info.rcWork.top);
    EXPECT_EQ(r.right, info.rcWork.right);
    EXPECT_EQ(r.bottom, info.rcWork.bottom);
    EXPECT_EQ(client.right, r.right - r.left);
    EXPECT_EQ(client.bottom, r.bottom - r.top);
    EXPECT_EQ(frame.ShowState(), SW_MAXIMIZE);

    ShowWindow(H(frame), SW_RESTORE);
    PumpMessages();
    EXPECT_EQ(GetWindowLongW(H(frame), GWL_STYLE) & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME), c.restored);
    GetClientRect(H(frame), &client);
    GetWindowRect(H(frame), &r);
    EXPECT_LT(client.bottom, r.bottom - r.top) << "the frame is back";
    EXPECT_EQ(frame.ShowState(), SW_SHOWNORMAL);
  }
}

class WindowListTest : public WindowTestBase {
 protected:
  WindowListTest() { main.Show(); }

  // The tags of the shown typed windows from the top of the stacking order down.
  std::vector<std::string> StackFromTop() {
    std::map<HWND, std::string> tags;
    for (WindowBase* w = manager.WindowOrder().First(); w != nullptr; w = manager.WindowOrder().Next(w))
      if (w->IsShown()) tags[H(*w)] = static_cast<TaggedWindow*>(w)->tag;
    std::vector<std::string> order;
    for (HWND h = GetTopWindow(nullptr); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
      if (auto it = tags.find(h); it != tags.end()) order.push_back(it->second);
    return order;
  }
  std::vector<std::string> ListOrder() {
    std::vector<std::string> order;
    for (WindowBase* w = manager.WindowOrder().First(); w != nullptr; w = manager.WindowOrder().Next(w))
      order.push_back(static_cast<TaggedWindow*>(w)->tag);
    return order;
  }

  PlainWindowType mainType{"TarvikTestMain3"};
  TaggedWindow main{&mainType, kWindowMain};
  TaggedWindowType types;
};

TEST_F(WindowListTest, ASwitchOfScreenHidesOtherScreensAndBringsBackWhatItHid) {
  TaggedWindow* a = types.Make("a");
  TaggedWindow* b = types.Make("b");
  TaggedWindow* closed = types.Make("closed");
  for (TaggedWindow* w : {a, b, closed}) w->Show();
  closed->Hide();  // closed by the user
  int changes = 0;
  SignalCallback listener(&changes, [](void* n) { ++*static_cast<int*>(n); });
  listener.ConnectTo(manager.windowListChanged);

  manager.SetCurrentScreen(1);
  EXPECT_FALSE(a->IsShown() || b->IsShown());
  EXPECT_TRUE(a->IsOpen() && b->IsOpen());
  TaggedWindow* other = types.Make("other");
  other->Show();
  EXPECT_EQ(other->ScreenNumber(), 1);

  manager.SetCurrentScreen(0);
  EXPECT_TRUE(a->IsShown() && b->IsShown());
  EXPECT_FALSE(other->IsShown() || closed->IsShown());
  EXPECT_TRUE(main.IsShown());
  manager.SetCurrentScreen(0);  // the current screen again: nothing
  SignalQueue::DeliverPending();
  EXPECT_EQ(changes, 1);  // both switches are delivered once (queued signal)
}

TEST_F(WindowListTest, MovingInTheListKeepsItselfAndEndsAtTheBackWithoutPartner) {
  TaggedWindow* a = types.Make("a");
  TaggedWindow* b = types.Make("b");
  TaggedWindow* c = types.Make("c");
  manager.MoveWindowInList(a, a);
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"a", "b", "c"}));
  manager.MoveWindowInList(a, nullptr);
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"b", "c", "a"}));
  manager.MoveWindowInList(c, b);
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"c", "b", "a"}));
}

// The windows the main window owns stay in front of it, in their order,
// however it comes to the top (a click activating it, another owned window
// handing the activation back to it on closing); a system that
// does not keep them there on its own (Wine) would hide them behind it.
TEST_F(WindowListTest, TheMainWindowComingToTheTopStaysBehindTheWindowsItOwns) {
  TaggedWindow* a = types.Make("a");
  TaggedWindow* b = types.Make("b");
  TaggedWindow* hidden = types.Make("hidden");
  for (TaggedWindow* w : {a, b, hidden}) w->Show();
  hidden->Hide();
  PumpMessages();
  const auto stack = [&] {
    std::vector<std::string> order;
    for (HWND h = GetTopWindow(nullptr); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
      if (h == H(main)) order.push_back("main");
      for (TaggedWindow* w : {a, b})
        if (h == H(*w)) order.push_back(w->tag);
    }
    return order;
  };
  EXPECT_EQ(stack(), (std::vector<std::string>{"b", "a", "main"})) << "after another owned window closed";
  const std::function<void()> raises[] = {
      [&] { SetActiveWindow(H(main)); },
      [&] { SetWindowPos(H(main), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
      [&] { BringWindowToTop(H(main)); },
  };
  for (std::size_t i = 0; i < std::size(raises); ++i) {
    SCOPED_TRACE(i);
    raises[i]();
    PumpMessages();
    EXPECT_EQ(stack(), (std::vector<std::string>{"b", "a", "main"}));
  }
}

TEST_F(WindowListTest, ALayoutSavedAndRestoredKeepsListOrderStackingAndPlacement) {
  tarvik_test::TempFolder folder;
  TaggedWindow* one = types.Make("one");
  TaggedWindow* two = types.Make("two");
  TaggedWindow* three = types.Make("three");
  one->SetFrameRect({30, 40, 300, 200});
  for (TaggedWindow* w : {two, three, one}) w->Show();  // "one" ends on top
  PumpMessages();
  ASSERT_EQ(StackFromTop(), (std::vector<std::string>{"one", "three", "two"}));
  {
    IniFile setup(folder.Path(L"setup.ini"));
    ASSERT_TRUE(SaveWindowLayout(setup, L"Tarvik"));
    EXPECT_EQ(setup.GetValue("Settings", "WindowCount"), "3");
    EXPECT_EQ(setup.GetValue("Window1", "Tag"), "two");  // bottom-most first
    EXPECT_EQ(setup.GetValue("Window1", "WindowType"), "TarvikTestTagged");
  }
  IniFile setup(folder.Path(L"setup.ini"));
  ASSERT_TRUE(RestoreWindowLayout(setup));
  PumpMessages();
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(StackFromTop(), (std::vector<std::string>{"one", "three", "two"}));
  TaggedWindow* restored = static_cast<TaggedWindow*>(manager.WindowOrder().First());
  EXPECT_EQ(restored->FrameRect(), (Rect{30, 40, 300, 200}));
}

// A count far beyond the sections there restores what is there and stops
// at the first missing section (it used to walk two thousand million
// numbers at start-up).
TEST_F(WindowListTest, AWindowCountBeyondItsSectionsRestoresTheSectionsThere) {
  tarvik_test::TempFolder folder;
  tarvik_test::WriteFileBytes(folder.Path(L"setup.ini"),
                              "[Settings]\r\nWindowCount=2000000000\r\n[Window1]\r\nWindowType=TarvikTestTagged\r\n"
                              "Tag=one\r\n[Window3]\r\nWindowType=TarvikTestTagged\r\nTag=three\r\n");
  types.Make("gone");
  IniFile setup(folder.Path(L"setup.ini"));
  ASSERT_TRUE(RestoreWindowLayout(setup));
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"one"}));
}

TEST_F(WindowListTest, PlacementKeysReadAsTheyAreWrittenAndNoMore) {
  tarvik_test::TempFolder folder;
  TaggedWindow* w = types.Make("w");
  w->SetFrameRect({120, 80, 320, 240});
  w->Show();
  ShowWindow(H(*w), SW_MAXIMIZE);
  PumpMessages();
  IniFile ini(folder.Path(L"placement.ini"));
  w->SavePlacement(ini, "W");
  EXPECT_EQ(ini.GetValue("W", "WindowFrame"), "Maximized");
  EXPECT_EQ(ini.GetValue("W", "WindowPos"), "120,80,320,240");  // the restored rectangle
  EXPECT_EQ(ini.GetValue("W", "Open"), "1");

  struct Case {
    const char* frame;
    const char* open;
    int showState;
    bool shown;
  };
  const Case cases[] = {
      {"maximized", "1", SW_MAXIMIZE, true},
      {"Maximized ", "1", SW_SHOWNORMAL, true},
      {"Minimized", "1", SW_SHOWMINIMIZED, true},
      {"", "1 ", SW_SHOWNORMAL, false},
      {"", "true", SW_SHOWNORMAL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frame) + "/" + c.open);
    TaggedWindow* v = types.Make("v");  // not shown yet: the placement shows it
    ini.SetValue("V", "WindowFrame", c.frame);
    ini.SetValue("V", "Open", c.open);
    ini.SetValue("V", "WindowPos", "200,150,300,200");
    EXPECT_TRUE(v->LoadPlacement(ini, "V"));
    PumpMessages();
    EXPECT_EQ(v->ShowState(), c.showState);
    EXPECT_EQ(v->IsShown(), c.shown);
    EXPECT_EQ(IsWindowVisible(H(*v)) != FALSE, c.shown);
    delete v;
  }
}

}  // namespace
