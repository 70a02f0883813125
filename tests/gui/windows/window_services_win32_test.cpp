// What top-level windows offer beside input: files dragged in from the
// shell, touch gestures, popup menus, the metrics-changed broadcast and the
// program's default font in every window.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <ole2.h>

#include "core/system/font.h"
#include "gui/widgets/widget.h"
#include "gui/windows/drag_image.h"
#include "gui/windows/popup_menu.h"
#include "gui/windows/scrollbar_size.h"
#include "tests/gui/widgets/widget_fixtures.h"
#include "tests/gui/windows/shell_file_list_win32.h"

namespace {

using Log = std::vector<std::string>;

struct DropApplication : RecordingApplication {
  void OnDropCancelled(int count) override { log.push_back("cancelled" + std::to_string(count)); }
  int OnDragFiles(int index, const std::wstring& path) override {
    paths.push_back(path);
    log.push_back("file" + std::to_string(index));
    return 4;
  }
  void OnDragState(int effects) override { log.push_back("state" + std::to_string(effects)); }
  std::vector<std::wstring> paths;
};

class WindowServicesTest : public ::testing::Test {
 protected:
  WindowServicesTest() {
    SetCurrentWindowManager(&manager);
    SetCurrentWindowApplication(&app);
  }
  ~WindowServicesTest() override {
    SetCurrentWindowApplication(nullptr);
    SetCurrentWindowManager(nullptr);
  }

  WindowManager manager;
  DropApplication app;
  PlainWindowType cls{"TarvikTestServices"};
  Log log;
};

TEST_F(WindowServicesTest, ShellFilesReachTheApplicationAtFullLengthAndOnlyTheProgramsDragAccepts) {
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  {
    std::shared_ptr<DragImage> drag = MakeCurrentDragImage();
    WindowBase window(&cls, 0, kWindowAcceptsFiles);
    auto* target = static_cast<IDropTarget*>(window.DropTargetInterface());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(WindowBase(&cls, 0, 0).DropTargetInterface(), nullptr) << "only windows that take files";
    void* asked = reinterpret_cast<void*>(1);
    EXPECT_EQ(target->QueryInterface(IID_IDataObject, &asked), E_NOINTERFACE);
    EXPECT_EQ(asked, nullptr);
    ASSERT_EQ(target->QueryInterface(IID_IDropTarget, &asked), S_OK);
    static_cast<IDropTarget*>(asked)->Release();

    const std::wstring longPath = L"C:\\" + std::wstring(300, L'x') + L"\\take.wav";
    ShellFileList files({L"C:\\short.mid", longPath});
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
    EXPECT_EQ(target->DragEnter(&files, 0, {10, 10}, &effect), S_OK);
    EXPECT_EQ(app.log, (Log{"cancelled2", "file0", "file1", "state6"}));
    ASSERT_EQ(app.paths.size(), 2u);
    EXPECT_EQ(app.paths[1], longPath) << "never cut to a fixed buffer";
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE)) << "no drag of the program runs";

    // While the program's drag runs, its answer shows.
    drag->active = true;
    drag->lastAnswer = kDragCopy;
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragOver(0, {10, 10}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    drag->lastAnswer = kDragAskWidgets;
    EXPECT_EQ(target->DragOver(0, {10, 10}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));

    // Its cursor wins over the widgets' once the image follows the mouse.
    HCURSOR cross = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_CROSS));
    drag->cursors[kDragCopy] = cross;
    drag->cursorIndex = kDragCopy;
    drag->dragging = true;
    HWND hwnd = static_cast<HWND>(window.Hwnd());
    EXPECT_EQ(SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
    EXPECT_EQ(GetCursor(), cross);
    drag->dragging = false;
    drag->active = false;

    // Data without files: refused, the application hears nothing.
    app.log.clear();
    ShellFileList nothing({});
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->DragEnter(&nothing, 0, {10, 10}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_TRUE(app.log.empty());

    // A window going stops being the drag's target.
    {
      WindowBase other(&cls, 0, 0);
      drag->targetWindow = &other;
    }
    EXPECT_EQ(drag->targetWindow, nullptr);
  }
  EXPECT_EQ(CurrentDragImage(), nullptr);
  OleUninitialize();
}

TEST_F(WindowServicesTest, GesturesReachTheWidgetUnderTheirPointAndItsParents) {
  WindowBase window(&cls, 0, kWindowGestures);
  struct GestureWidget : Widget {
    bool OnGesture(WidgetEvent& e) override {
      events.push_back(e);
      return takes;
    }
    std::vector<WidgetEvent> events;
    bool takes = false;
  } root, child;
  root.SetRect({0, 0, 300, 200});
  child.SetRect({50, 40, 100, 100});
  child.SetParent(&root);
  root.takes = true;
  window.SetRootWidget(&root);
  window.SetFrameRect({100, 100, 340, 260});
  window.Show();
  PumpMessages();
  POINT client{60, 50};
  ClientToScreen(static_cast<HWND>(window.Hwnd()), &client);

  GESTUREINFO info{};
  info.cbSize = sizeof info;
  info.dwID = GID_ZOOM;
  info.dwFlags = GF_BEGIN;
  info.ullArguments = 200;
  info.ptsLocation = {static_cast<SHORT>(client.x), static_cast<SHORT>(client.y)};
  const std::int32_t sequence = manager.gestureSequence;
  EXPECT_TRUE(window.HandleGesture(&info));
  info.dwFlags = GF_END;
  info.ullArguments = 0xFFFFFFFF00000000ull | 300;  // only the low half counts
  EXPECT_TRUE(window.HandleGesture(&info));
  ASSERT_EQ(child.events.size(), 2u);
  ASSERT_EQ(root.events.size(), 2u);
  EXPECT_EQ(child.events[0].code, kEventZoom);
  EXPECT_EQ(child.events[0].flags, 0x900u);
  EXPECT_EQ(child.events[0].x, 10);
  EXPECT_EQ(child.events[0].y, 10);
  EXPECT_EQ(root.events[0].x, 60) << "the point moves into each parent";
  EXPECT_EQ(child.events[1].flags, 0x820u);
  EXPECT_DOUBLE_EQ(child.events[1].data2, 1.5);
  EXPECT_EQ(manager.gestureSequence, (sequence + 1) | 1);
  EXPECT_TRUE(manager.lastInputFromTouch);

  info.dwID = GID_BEGIN;
  EXPECT_FALSE(window.HandleGesture(&info)) << "left to the system";
  window.SetRootWidget(nullptr);
}

TEST_F(WindowServicesTest, PopupMenusHoldTheirSubMenusAndADismissedMenuChoosesNothing) {
  PopupMenu menu;
  menu.AddItemText(100, L"First");
  menu.BeginSubMenuText(L"More");
  menu.AddItemText(101, L"Inner");
  EXPECT_EQ(menu.OpenSubMenus(), 1);
  menu.CloseSubMenu();
  menu.CloseSubMenu();  // nothing open: no change
  EXPECT_EQ(menu.OpenSubMenus(), 0);
  HMENU root = static_cast<HMENU>(menu.RootHandle());
  ASSERT_EQ(GetMenuItemCount(root), 2);
  EXPECT_EQ(GetMenuItemID(root, 0), 100u);
  HMENU sub = GetSubMenu(root, 1);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(GetMenuItemID(sub, 0), 101u);
  wchar_t caption[16] = {};
  GetMenuStringW(root, 1, caption, 16, MF_BYPOSITION);
  EXPECT_STREQ(caption, L"More");

  WindowBase window(&cls, 0, kWindowMain);
  window.SetFrameRect({100, 100, 300, 200});
  window.Show();
  PumpMessages();
  SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EndMenu();
  });
  EXPECT_EQ(window.TrackPopupMenuAt(menu, {20, 20}, 0), 0);
  SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EndMenu();
  });
  EXPECT_EQ(window.TrackPopupMenuBelow(menu, {10, 10, 50, 20}, 2), 0);
}

TEST_F(WindowServicesTest, MetricsChangesReachTheWidgetsOnlyWhileScrollBarsFollowTheSystem) {
  WindowBase window(&cls, 0, 0);
  LoggingWidget root("root", log, {0, 0, 100, 100});
  LoggingWidget child("child", log, {0, 0, 10, 10});
  child.SetParent(&root);
  window.SetRootWidget(&root);
  HWND hwnd = static_cast<HWND>(window.Hwnd());
  log.clear();
  SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  EXPECT_TRUE(log.empty()) << "other settings change nothing";
  SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
  EXPECT_EQ(log, (Log{"root:event@0", "child:event@0"})) << "broadcast to the whole tree";

  // A size of the program's own: one broadcast when it changes, none from
  // the system's metrics any more.
  ASSERT_EQ(ScrollbarSize(), 0);
  log.clear();
  SetScrollbarSize(5);
  EXPECT_EQ(ScrollbarSize(), 12);
  SetScrollbarSize(3);
  EXPECT_EQ(log.size(), 2u) << "one broadcast; the same clamped size again is no change";
  log.clear();
  SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
  EXPECT_TRUE(log.empty());
  SetScrollbarSize(100);
  EXPECT_EQ(ScrollbarSize(), 64);
  window.SetRootWidget(nullptr);
}

TEST_F(WindowServicesTest, NewWindowsDrawWithTheProgramsDefaultFont) {
  Font font;
  ASSERT_TRUE(font.Create({9, 0, 0, L"Tahoma"}));
  SetDefaultFont(&font);
  WindowBase window(&cls, 0, 0);
  HDC dc = GetDC(static_cast<HWND>(window.Hwnd()));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), static_cast<HGDIOBJ>(font.Handle()));
  ReleaseDC(static_cast<HWND>(window.Hwnd()), dc);
  SetDefaultFont(nullptr);
}

}  // namespace
