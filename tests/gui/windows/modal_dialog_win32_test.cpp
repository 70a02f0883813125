// Modal dialogs on the virtual display: the modal stack with its disabled
// owners and returned focus, the standard commands and CanAccept, placement
// over the owner within the work area, tab page sets, and the program's
// message box.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <commctrl.h>

#include "gui/controls/dialog_page_set.h"
#include "gui/windows/message_dialog.h"
#include "gui/windows/modal_dialog.h"
#include "tests/gui/windows/dialog_steps_win32.h"

namespace {

using Log = std::vector<std::string>;

// A dialog whose consent the test controls. It counts how often CanAccept is asked and keeps every
// result given to OnEndDialog, so a second ending would show up.
class TestDialog : public ModalDialog {
 public:
  explicit TestDialog(int resourceId = 1202) : ModalDialog(resourceId) {}
  bool CanAccept() override {
    ++acceptAsked;
    return accept;
  }
  void OnEndDialog(int result) override { ended.push_back(result); }
  bool accept = true;
  int acceptAsked = 0;
  std::vector<int> ended;
};

// Appends its name to a shared log at each notification. The log is held by reference and must
// outlive the listener; the tests compare the order of entries.
struct LoggingListener : Signal {
  LoggingListener(Log& log, std::string name) : log_(log), name_(std::move(name)) { SetPriority(kImmediate); }
  void Notify() override { log_.push_back(name_); }
  Log& log_;
  std::string name_;
};

// Supplies the caption of dialog 1202 and the labels of tab pages 1204 and 1205; other ids get an
// empty text.
struct CaptionApplication : RecordingApplication {
  std::wstring GetDialogText(int id) override {
    if (id == 1202) return L"From the catalogue";
    if (id == 1204) return L"First";
    if (id == 1205) return L"Second";
    return {};
  }
};

// Gives each test a visible, focused main window with its own window manager and application. Both
// are made current before the window is created and stay so until it is destroyed.
class ModalDialogTest : public ::testing::Test {
 protected:
  ModalDialogTest() {
    // The tab control's class has to be registered before a dialog with such a control is created,
    // or that creation fails.
    INITCOMMONCONTROLSEX init{sizeof init, ICC_TAB_CLASSES};
    InitCommonControlsEx(&init);
    SetCurrentWindowManager(&manager);
    SetCurrentWindowApplication(&app);
    main = std::make_unique<TaggedWindow>(&cls, kWindowMain | kWindowResizable);
    main->SetFrameRect({200, 150, 500, 400});
    main->Show();
    // A dialog run without an explicit owner takes the focused window, so the main window needs
    // the focus first.
    SetFocus(H(*main));
    PumpMessages();
  }
  ~ModalDialogTest() override {
    // Destroyed by hand, because members go after this body has run, when the current manager and
    // application would already be null.
    main.reset();
    SetCurrentWindowApplication(nullptr);
    SetCurrentWindowManager(nullptr);
  }

  // In screen coordinates with the frame included, so rectangles of different windows can be
  // compared directly.
  static RECT RectOf(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
  }

  WindowManager manager;
  CaptionApplication app;
  TaggedWindowType cls;
  std::unique_ptr<TaggedWindow> main;
};

TEST_F(ModalDialogTest, NestedDialogsDisableTheirOwnersAndGiveTheFocusBack) {
  Log log;
  LoggingListener stack(log, "stack"), closed(log, "closed");
  stack.ConnectTo(manager.modalStackChanged);
  closed.ConnectTo(manager.modalDialogsClosed);
  TestDialog outer, inner;
  int innerResult = -1;
  // The steps run inside the dialogs' message loops. The first opens the inner dialog and is held
  // there while the second runs and cancels it; then the first goes on, and the third ends the
  // outer dialog.
  DialogSteps steps({
      [&] {
        EXPECT_FALSE(IsWindowEnabled(H(*main)));
        EXPECT_EQ(outer.Owner(), main.get()) << "the focused window";
        wchar_t caption[64] = {};
        GetWindowTextW(H(outer), caption, 64);
        EXPECT_STREQ(caption, L"From the catalogue");
        // Does not return until the second step has cancelled the inner dialog, so the checks
        // below see the state after it closed.
        innerResult = RunModalDialog(inner, &outer);
        EXPECT_TRUE(IsWindowEnabled(H(outer)));
        EXPECT_EQ(GetActiveWindow(), H(outer)) << "the outer dialog has the focus again";
        EXPECT_EQ(manager.modalStack, (std::vector<WindowBase*>{&outer}));
        log.push_back("inner done");
      },
      [&] {
        EXPECT_FALSE(IsWindowEnabled(H(outer))) << "the outer dialog is the inner one's disabled window";
        EXPECT_FALSE(IsWindowEnabled(H(*main)));
        // The inner dialog disables its direct owner; the main window was already disabled by the
        // outer one.
        EXPECT_EQ(inner.DisabledWindow(), &outer);
        EXPECT_EQ(manager.modalStack.size(), 2u);
        SendMessageW(H(inner), WM_COMMAND, IDCANCEL, 0);
      },
      [&] { SendMessageW(H(outer), WM_COMMAND, IDOK, 0); },
  });
  // No owner is passed, so the main window is taken because it has the focus.
  EXPECT_EQ(RunModalDialog(outer), IDOK);
  EXPECT_EQ(innerResult, IDCANCEL);
  EXPECT_EQ(outer.Hwnd(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(H(*main)));
  EXPECT_EQ(GetFocus(), H(*main));
  EXPECT_TRUE(manager.modalStack.empty());
  // The stack changes four times: outer opened, inner opened, inner closed, outer closed. The
  // third change comes before RunModalDialog returns to the first step, and "closed" comes once,
  // after the stack is empty.
  EXPECT_EQ(log, (Log{"stack", "stack", "stack", "inner done", "stack", "closed"}));
}

TEST_F(ModalDialogTest, OkAndYesEndTheDialogOnlyWhenItCanAccept) {
  // One way of trying to end the dialog, with the result and the number of CanAccept calls it
  // should lead to.
  struct Case {
    const char* what;
    bool accept;
    std::function<void(HWND)> act;
    int result;  // 0: still open
    int acceptAsked;
  };
  // The id is captured by value because the returned function outlives the parameter. A
  // notification code can travel in the high word, as in the double-click case.
  const auto command = [](WPARAM w) { return [w](HWND d) { SendMessageW(d, WM_COMMAND, w, 0); }; };
  const auto enterOnEdit = [](HWND d) {
    SetFocus(GetDlgItem(d, 102));
    // Posted, not sent: Enter becomes a dialog command when the message loop fetches the key, and
    // a sent message would go past that straight to the edit control.
    PostMessageW(GetDlgItem(d, 102), WM_KEYDOWN, VK_RETURN, 0x001C0001);
  };
  // OK and Yes ask CanAccept once, whether by command, click or Enter. Cancel, No, Close, Escape
  // and the close box end the dialog without asking. A double-click notification from OK neither
  // asks nor ends.
  const Case cases[] = {
      {"OK refused", false, command(IDOK), 0, 1},
      {"Yes refused", false, command(IDYES), 0, 1},
      {"OK accepted", true, command(IDOK), IDOK, 1},
      {"OK button clicked", true, [](HWND d) { SendMessageW(GetDlgItem(d, IDOK), BM_CLICK, 0, 0); }, IDOK, 1},
      {"OK button refused", false, [](HWND d) { SendMessageW(GetDlgItem(d, IDOK), BM_CLICK, 0, 0); }, 0, 1},
      {"Enter refused", false, enterOnEdit, 0, 1},
      {"Enter accepted", true, enterOnEdit, IDOK, 1},
      {"OK double click", true, command(MAKEWPARAM(IDOK, BN_DOUBLECLICKED)), 0, 0},
      {"Cancel", false, command(IDCANCEL), IDCANCEL, 0},
      {"No", false, command(IDNO), IDNO, 0},
      {"Close", false, command(IDCLOSE), IDCLOSE, 0},
      {"Escape", false,
       [](HWND d) {
         SetFocus(GetDlgItem(d, 102));
         PostMessageW(GetDlgItem(d, 102), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
       },
       IDCANCEL, 0},
      {"close box", false, [](HWND d) { PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL, 0},
      {"other id", true, command(9), 0, 0},
  };
  for (const Case& c : cases) {
    TestDialog dialog;
    dialog.accept = c.accept;
    // Stays false when the action has already closed the dialog, whether or not the second step
    // still runs.
    bool stillOpen = false;
    int asked = -1;
    DialogSteps steps({[&] { c.act(H(dialog)); },
                       [&] {
                         stillOpen = dialog.Hwnd() != nullptr;
                         asked = dialog.acceptAsked;
                         // A dialog that refused has to be ended here, or RunModalDialog would not
                         // return.
                         if (stillOpen) dialog.EndDialog(77);
                       }});
    const int result = RunModalDialog(dialog, main.get());
    EXPECT_EQ(stillOpen ? 0 : result, c.result) << c.what;
    EXPECT_EQ(stillOpen, c.result == 0) << c.what;
    // Uses the count taken before the forced end, so that nothing the ending does can change it.
    if (stillOpen) EXPECT_EQ(asked, c.acceptAsked) << c.what;
    if (!stillOpen) EXPECT_EQ(dialog.acceptAsked, c.acceptAsked) << c.what;
    // Holds for both paths, since the forced end reports through OnEndDialog as well.
    EXPECT_EQ(dialog.ended.size(), 1u) << c.what << ": OnEndDialog once";
  }
}

TEST_F(ModalDialogTest, AResourceDialogOpensCentredOverItsOwnerInsideTheWorkArea) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(H(*main), MONITOR_DEFAULTTOPRIMARY), &info));
  const RECT work = info.rcWork;
  struct Case {
    Rect owner;
    const char* what;
  };
  // In the second case the owner's centre is 200 pixels left of the work area, and in the third it
  // is 150 right of it and 140 below, so a centred dialog has to be moved back inside.
  const Case cases[] = {
      {{200, 150, 500, 400}, "inside"},
      {{work.left - 450, 150, 500, 400}, "owner off the left edge"},
      {{work.right - 100, work.bottom - 60, 500, 400}, "owner off the bottom right"},
  };
  for (const Case& c : cases) {
    main->SetFrameRect(c.owner);
    PumpMessages(2);
    // Read back from the window and not taken from the case, so the expectation follows the
    // position the owner really got.
    const RECT owner = RectOf(H(*main));
    RECT placed{};
    TestDialog dialog;
    // The rectangle is copied while the dialog is open, as its window is gone once RunModalDialog
    // returns.
    DialogSteps steps({[&] {
      placed = RectOf(H(dialog));
      dialog.EndDialog(IDCANCEL);
    }});
    RunModalDialog(dialog, main.get());
    const int w = placed.right - placed.left, h = placed.bottom - placed.top;
    // Centre first, then move to the nearest edge. With an owner from 200 to 700 and a dialog 300
    // wide, x is 200 + (500 - 300) / 2 = 300.
    int x = owner.left + (owner.right - owner.left - w) / 2;
    int y = owner.top + (owner.bottom - owner.top - h) / 2;
    if (x < work.left) x = work.left; else if (x + w > work.right) x = work.right - w;
    if (y < work.top) y = work.top; else if (y + h > work.bottom) y = work.bottom - h;
    EXPECT_EQ(placed.left, x) << c.what;
    EXPECT_EQ(placed.top, y) << c.what;
    EXPECT_GE(placed.left, work.left) << c.what;
    EXPECT_LE(placed.right, work.right) << c.what;
    EXPECT_LE(placed.bottom, work.bottom) << c.what;
  }
}

TEST_F(ModalDialogTest, WhileADialogRunsClicksOnOtherWindowsAreEaten) {
  TestDialog dialog;
  LRESULT activate = 0;
  DialogSteps steps({[&] {
    // Sent straight to the main window, because the system delivers no real mouse input to a
    // disabled one.
    activate = SendMessageW(H(*main), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(H(*main)),
                            MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(GetActiveWindow(), H(dialog)) << "the dialog stays active";
    dialog.EndDialog(IDCANCEL);
  }});
  RunModalDialog(dialog, main.get());
  // This answer both keeps the window from being activated and drops the click.
  EXPECT_EQ(activate, MA_NOACTIVATEANDEAT);
  EXPECT_NE(SendMessageW(H(*main), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(H(*main)),
                         MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATEANDEAT)
      << "no dialog runs any more";
}

TEST_F(ModalDialogTest, AMissingDialogResourceCountsAsCancelled) {
  TestDialog dialog(4999);
  // The result is 0, not the value of IDCANCEL. The owner must be enabled again and the stack
  // empty, or the program would stay blocked by a dialog that was never shown.
  EXPECT_EQ(RunModalDialog(dialog, main.get()), 0);
  EXPECT_TRUE(IsWindowEnabled(H(*main)));
  EXPECT_TRUE(manager.modalStack.empty());
}

// Dialog 1203 with a set of two pages bound to its control 300. The pages are named before the
// dialog runs, so their windows exist by the first step.
class PagedDialog : public TestDialog {
 public:
  explicit PagedDialog(std::uint32_t pageFlags) : TestDialog(1203), pages(300, pageFlags) {
    pages.Bind(*this, 300, pageFlags);
    std::vector<int> ids{1204, 1205};
    pages.SetPages(ids);
  }
  DialogPageSet pages;
};

TEST_F(ModalDialogTest, ATabPageSetShowsOnePageAtATimeAndTakesTheFocusOffAHiddenPage) {
  // One run with a tab for each page, and one without tabs, where pages change through ShowPage
  // alone.
  for (const std::uint32_t flags : {0u, static_cast<std::uint32_t>(kControlNoTabItems)}) {
    PagedDialog dialog(flags);
    const bool tabItems = flags == 0;
    DialogSteps steps({[&] {
      HWND tabs = GetDlgItem(H(dialog), 300);
      ASSERT_EQ(dialog.pages.Pages().size(), 2u);
      HWND first = static_cast<HWND>(dialog.pages.Pages()[0]);
      HWND second = static_cast<HWND>(dialog.pages.Pages()[1]);
      EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), tabItems ? 2 : 0);
      if (tabItems) {
        wchar_t text[32] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 32;
        SendMessageW(tabs, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(text, L"Second");
      }
      const int shownFirst = tabItems ? 0 : -1;  // without tabs there is no selection to show
      EXPECT_EQ(dialog.pages.CurrentPage(), shownFirst);
      // Brings the run without tabs to the same state as the other, so the checks below serve
      // both.
      if (!tabItems) dialog.pages.ShowPage(0);
      EXPECT_TRUE(IsWindowVisible(first));
      EXPECT_FALSE(IsWindowVisible(second));
      // A page that is not shown is disabled as well as hidden.
      EXPECT_NE(GetWindowLongW(second, GWL_STYLE) & WS_DISABLED, 0);
      // The page lies inside the tab control's display area.
      RECT page = RectOf(first), tab = RectOf(tabs);
      EXPECT_GT(page.top, tab.top);
      EXPECT_GE(page.left, tab.left);
      EXPECT_NE(GetDlgItem(first, 401), nullptr);
      // Control 402 is a child of the second page, not of the dialog, and is found although that
      // page is hidden.
      EXPECT_EQ(dialog.FindControl(402), GetDlgItem(second, 402)) << "controls found on the pages";

      // Puts the focus on the page about to be hidden, which is what the focus check further down
      // depends on.
      SetFocus(GetDlgItem(first, 401));
      if (tabItems) {
        SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
        // TCM_SETCURSEL changes the selection without notifying the parent, so the notification a
        // user's click would cause is sent by hand.
        NMHDR nm{tabs, 300, static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(H(dialog), WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&nm));
      } else {
        dialog.pages.ShowPage(1);
      }
      EXPECT_EQ(dialog.pages.CurrentPage(), 1);
      EXPECT_FALSE(IsWindowVisible(first));
      EXPECT_TRUE(IsWindowVisible(second));
      EXPECT_EQ(GetWindowLongW(second, GWL_STYLE) & WS_DISABLED, 0);
      EXPECT_NE(GetWindowLongW(first, GWL_STYLE) & WS_DISABLED, 0);
      EXPECT_EQ(GetFocus(), tabs) << "the focus left the hidden page for the tab control";
      dialog.EndDialog(IDCANCEL);
    }});
    RunModalDialog(dialog, main.get());
    // The window handles read in the step are invalid by now, and the set must not keep them.
    EXPECT_TRUE(dialog.pages.Pages().empty()) << "the pages went with the dialog";
  }
}

// ---------------------------------------------------------------------------
// The message box.

struct MessageBoxLook {
  // Copied while the box is open, because the buttons are destroyed with it.
  std::vector<RECT> buttons;
  std::vector<std::wstring> labels;
  // The least button width in pixels: 50 converted by the box's own scale.
  int unitsOf50 = 0;
  int focusedId = 0;
};

// Has to be called from a step while the box is open and has the focus; otherwise there are no
// buttons to measure and the focused id belongs to another window.
MessageBoxLook LookAt(MessageDialog& box) {
  MessageBoxLook look;
  for (int i = 0; i < box.ButtonCount(); ++i) {
    HWND b = static_cast<HWND>(box.ButtonWindow(i));
    RECT r{};
    GetWindowRect(b, &r);
    look.buttons.push_back(r);
    wchar_t text[32] = {};
    GetWindowTextW(b, text, 32);
    look.labels.push_back(text);
  }
  look.unitsOf50 = box.Scale().Width(50);
  look.focusedId = GetDlgCtrlID(GetFocus());
  return look;
}

TEST_F(ModalDialogTest, TheMessageBoxLaysOutUpToFiveButtonsAndEndsWithTheOnePressed) {
  // Six is one more than the box takes: the sixth button is ignored, the count stays 5 and the
  // last id is 104.
  for (int count = 1; count <= 6; ++count) {
    MessageDialog box;
    box.SetText(L"A message\nof two lines");
    // The second button is the default, so with a count of 1 there is none. "Go" is short enough
    // to test the least width; the longer labels test that buttons do not overlap.
    for (int i = 0; i < count; ++i) box.AddButton(100 + i, i == 1, false, i == 0 ? L"Go" : L"A much longer label");
    EXPECT_EQ(box.ButtonCount(), std::min(count, 5));
    MessageBoxLook look;
    const int pressed = 100 + std::min(count, 5) - 1;
    DialogSteps steps({[&] {
      look = LookAt(box);
      SendMessageW(GetDlgItem(H(box), pressed), BM_CLICK, 0, 0);
    }});
    EXPECT_EQ(RunModalDialog(box, main.get()), pressed) << count;
    ASSERT_EQ(look.buttons.size(), static_cast<std::size_t>(std::min(count, 5)));
    EXPECT_EQ(look.labels[0], L"Go");
    for (std::size_t i = 0; i < look.buttons.size(); ++i) {
      // A button may grow with its label but does not go below the least width, which is what "Go"
      // relies on.
      EXPECT_GE(look.buttons[i].right - look.buttons[i].left, look.unitsOf50) << count << " button " << i;
      EXPECT_EQ(look.buttons[i].top, look.buttons[0].top);
      if (i > 0) EXPECT_GT(look.buttons[i].left, look.buttons[i - 1].right) << "a gap between buttons";
    }
    // Left out for a single button, because no default was set in that round.
    if (count > 1) EXPECT_EQ(look.focusedId, 101) << "the default button has the focus";
    EXPECT_EQ(box.ButtonCount(), 0) << "the buttons went when the box ended";
  }
}

TEST_F(ModalDialogTest, EscapeEndsTheMessageBoxWithItsCancelIdOrWithCancel) {
  struct Case {
    std::function<void(MessageDialog&)> fill;
    int result;
  };
  // With Yes and No, Escape gives the second id. Without a cancel button it gives IDCANCEL, though
  // no button has that id. Where two are marked as cancel, the one added last gives 11.
  const Case cases[] = {
      {[](MessageDialog& b) { b.AddButtons(IDYES, IDNO); }, IDNO},
      {[](MessageDialog& b) { b.AddButton(IDYES, true, false, L"Yes"); }, IDCANCEL},
      {[](MessageDialog& b) {
         b.AddButton(10, false, true, L"First");
         b.AddButton(11, true, true, L"Second");
       },
       11},
  };
  for (const Case& c : cases) {
    MessageDialog box;
    box.SetText(L"Sure?");
    box.SetWarningIcon();
    c.fill(box);
    // Posted to the focused control so that the message loop sees the key and can turn it into a
    // cancel.
    DialogSteps steps({[&] { PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0x00010001); }});
    EXPECT_EQ(RunModalDialog(box, main.get()), c.result);
  }
}

}  // namespace
