// Dialog controls of a real window: wrappers bound to their controls,
// control texts from the application, control commands and notifications
// turned into control events by kind, owner drawing and edit colours.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <commctrl.h>

#include <cstdio>

#include "gui/painter/painter.h"

namespace {

using Log = std::vector<std::string>;

// A wrapper whose hooks write to the log it shares with the window, so a test can check the order
// of calls across both. What it answers (checked, value, page window, brush) comes from the public
// fields, which a test sets before it sends messages.
class RecordingControl : public ControlWrapper {
 public:
  RecordingControl(ControlKind kind, int id, Log& log, std::uint32_t flags = 0)
      : ControlWrapper(kind, id, flags), log_(log) {}
  bool DrawItem(void*) override {
    log_.push_back("draw" + std::to_string(ControlId()));
    return true;
  }
  void Paint(Painter&, const Rect& rect) override {
    log_.push_back("paint" + std::to_string(rect.width) + "x" + std::to_string(rect.height));
  }
  bool IsChecked() const override { return checked; }
  double Value() const override { return value; }
  void SetValue(double v) override { value = v; }
  void RewriteValueText() override { log_.push_back("rewrite"); }
  void OnSelectionChanged(int index) override { log_.push_back("selected" + std::to_string(index)); }
  // GetDlgItem looks at direct children only, so a control is found here when it sits right on the
  // page window.
  void* FindPageControl(int id) const override { return pageWindow != nullptr ? GetDlgItem(pageWindow, id) : nullptr; }
  bool HasPages() const override { return pageWindow != nullptr; }
  void ShowPage(int index) override { log_.push_back("page" + std::to_string(index)); }
  void* BackgroundBrush() const override { return brush; }
  // The same colour as the brush in the owner drawing test, which reads it back from the device
  // context.
  std::uint32_t BackgroundColor() const override { return 0x00336699; }

  bool checked = false;
  double value = 0;
  HWND pageWindow = nullptr;
  HBRUSH brush = nullptr;

 private:
  Log& log_;
};

// Logs control events as "id:code", the low byte of the code in hexadecimal, and focus changes as
// words. Id 7 with code 1 and the double click flag gives "7:1+double".
class ControlWindow : public WindowBase {
 public:
  ControlWindow(WindowClassRecord* cls, Log& log, int dialogId = 0)
      : WindowBase(cls, dialogId, kWindowResizable), log_(log) {}
  void OnControlEvent(int id, WidgetEvent& e) override {
    char text[48];
    std::snprintf(text, sizeof text, "%d:%X%s", id, static_cast<unsigned>(e.code & 0xFF),
                  (e.flags & kEventDoubleClick) != 0 ? "+double" : "");
    log_.push_back(text);
  }
  void OnControlFocus(int id, bool focused) override {
    log_.push_back(std::to_string(id) + (focused ? ":focus" : ":unfocus"));
  }

 private:
  Log& log_;
};

// Has a text for id 101 alone; for other ids the empty string stands for no text, and the control
// keeps its own.
struct TextApplication : RecordingApplication {
  std::wstring GetControlText(int id) override { return id == 101 ? L"From the catalogue" : L""; }
};

// One real window with the manager and the application installed around it. Wrappers are locals of
// the tests and go before this window does, so most tests detach them by hand at the end.
class ControlWindowTest : public ::testing::Test {
 protected:
  ControlWindowTest() {
    // The up-down and tab classes must be registered before Child can create controls of them.
    INITCOMMONCONTROLSEX init{sizeof init, ICC_UPDOWN_CLASS | ICC_TAB_CLASSES};
    InitCommonControlsEx(&init);
    SetCurrentWindowManager(&manager);
    SetCurrentWindowApplication(&app);
    // Created after the manager and the application are installed, and asked for its handle at
    // once because Child needs a parent.
    window = std::make_unique<ControlWindow>(&cls, log);
    hwnd = static_cast<HWND>(window->Hwnd());
  }
  ~ControlWindowTest() override {
    // The window goes while the manager and the application are still installed, the reverse of
    // the order in the constructor.
    window.reset();
    SetCurrentWindowApplication(nullptr);
    SetCurrentWindowManager(nullptr);
  }

  // Creates a real 60x20 control. For a child window the menu argument carries the control id. The
  // fixed caption lets a test tell a control's own text from one the application gave.
  HWND Child(const wchar_t* cls, int id, DWORD style, int x = 10, int y = 10, HWND parent = nullptr) {
    return CreateWindowExW(0, cls, L"own text", WS_CHILD | WS_VISIBLE | style, x, y, 60, 20, parent ? parent : hwnd,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  }
  // Sends what a control would send its parent. SendMessageW returns after the window has handled
  // it, so the log can be checked right away.
  void Command(int id, int notification, HWND control) {
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, notification), reinterpret_cast<LPARAM>(control));
  }
  std::wstring TextOf(HWND control) {
    wchar_t text[64] = {};
    GetWindowTextW(control, text, 64);
    return text;
  }

  WindowManager manager;
  TextApplication app;
  // The window keeps a reference to the log and a pointer to its type, so both are declared before
  // it and outlive it.
  Log log;
  PlainWindowType cls{"TarvikTestControls"};
  std::unique_ptr<ControlWindow> window;
  HWND hwnd = nullptr;
};

TEST_F(ControlWindowTest, AttachingBindsEveryWrapperAndGivesTheApplicationsTexts) {
  HWND button = Child(L"BUTTON", 101, BS_PUSHBUTTON | WS_TABSTOP, 30, 40);
  HWND edit = Child(L"EDIT", 102, 0);
  HWND page = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 100, 100, hwnd, nullptr, nullptr, nullptr);
  // A child of the page, not of the window, so looking up 201 on the window itself finds nothing.
  HWND onPage = Child(L"BUTTON", 201, BS_PUSHBUTTON, 5, 5, page);
  RecordingControl buttonWrapper(kControlPushButton, 101, log, kControlDisabled);
  RecordingControl editWrapper(kControlEdit, 102, log);
  RecordingControl pageSet(kControlPageSet, 150, log);
  RecordingControl pageButton(kControlPushButton, 201, log);
  RecordingControl missing(kControlCheckBox, 999, log);
  // No control has the id 150, yet the page set can still lead to button 201 through its page
  // window.
  pageSet.pageWindow = page;
  buttonWrapper.Bind(*window, 101, kControlDisabled);  // bound at once: the window exists
  EXPECT_TRUE(buttonWrapper.IsAttached());
  // These four wait in the window's list until AttachControls; 999 matches no control and stays
  // unattached.
  for (ControlWrapper* w : std::initializer_list<ControlWrapper*>{&editWrapper, &pageSet, &pageButton, &missing})
    window->Controls().PushBack(w);
  window->AttachControls(nullptr);

  EXPECT_EQ(buttonWrapper.Hwnd(), button);
  EXPECT_EQ(editWrapper.Hwnd(), edit);
  EXPECT_EQ(pageButton.Hwnd(), onPage) << "found on the page set";
  EXPECT_FALSE(missing.IsAttached());
  EXPECT_EQ(ControlWrapper::FromHandle(button), &buttonWrapper);
  EXPECT_EQ(buttonWrapper.ControlRect(), (Rect{30, 40, 60, 20}));
  EXPECT_FALSE(IsWindowEnabled(button)) << "disabled flag";
  // The wrapper was given the disabled flag alone; the tab stop flag comes from the button's
  // WS_TABSTOP style.
  EXPECT_NE(buttonWrapper.Flags() & kControlTabStop, 0u);
  EXPECT_EQ(TextOf(button), L"From the catalogue");
  EXPECT_EQ(TextOf(edit), L"own text") << "an empty text leaves the control's own";
  EXPECT_EQ(TextOf(onPage), L"own text") << "only direct items get texts";

  Rect r{1, 2, 3, 4};
  window->GetControlPosition(101, r);
  EXPECT_EQ(r, (Rect{30, 40, 60, 20}));
  // An unknown id must leave the caller's rectangle as it was.
  Rect unchanged{1, 2, 3, 4};
  window->GetControlPosition(999, unchanged);
  EXPECT_EQ(unchanged, (Rect{1, 2, 3, 4}));

  // The window going leaves the wrappers alive and unbound.
  window.reset();
  EXPECT_FALSE(buttonWrapper.IsAttached());
  // Deleting the window object clears this pointer too, unlike destroying just the system's
  // window, as the dialog test at the end shows.
  EXPECT_EQ(buttonWrapper.Window(), nullptr);
}

TEST_F(ControlWindowTest, CommandsBecomeControlEventsByKindOfControl) {
  struct Case {
    ControlKind kind;
    std::uint32_t flags;
    int notification;
    bool checked;
    Log expected;
  };
  // A radio button reports a click only when it is checked, so the button that loses the choice
  // stays silent. A double click counts for the push button but not for the check box.
  const Case cases[] = {
      {kControlPushButton, 0, BN_CLICKED, false, {"7:1"}},
      {kControlPushButton, 0, BN_DOUBLECLICKED, false, {"7:1+double"}},
      {kControlOwnerDrawn, 0, BN_SETFOCUS, false, {}},
      {kControlCheckBox, 0, BN_CLICKED, false, {"7:1"}},
      {kControlCheckBox, 0, BN_DOUBLECLICKED, false, {}},
      {kControlRadioButton, 0, BN_CLICKED, false, {}},
      {kControlRadioButton, 0, BN_CLICKED, true, {"7:1"}},
      {kControlComboBox, 0, CBN_SELCHANGE, false, {"7:1"}},
      {kControlComboBox, 0, CBN_DROPDOWN, false, {}},
      {kControlEdit, 0, EN_SETFOCUS, false, {"7:focus"}},
      {kControlEdit, 0, EN_KILLFOCUS, false, {"7:unfocus"}},
      {kControlEdit, 0, EN_UPDATE, false, {}},
      {kControlOther, 0, BN_CLICKED, false, {}},
  };
  for (const Case& c : cases) {
    // The control is a plain button in each round; the kind given to the wrapper decides how the
    // notification is read.
    HWND control = Child(L"BUTTON", 7, BS_PUSHBUTTON);
    RecordingControl wrapper(c.kind, 7, log, c.flags);
    wrapper.checked = c.checked;
    wrapper.Attach(control);
    // Drops whatever attaching may have logged, so the comparison covers the command alone.
    log.clear();
    Command(7, c.notification, control);
    EXPECT_EQ(log, c.expected) << "kind " << c.kind << " notification " << c.notification;
    // The wrapper ends with this round, so it lets go of the control before the control is
    // destroyed.
    wrapper.Attach(nullptr);
    DestroyWindow(control);
  }
  // A control without wrapper sends a plain control event.
  HWND plain = Child(L"BUTTON", 8, BS_PUSHBUTTON);
  log.clear();
  Command(8, BN_CLICKED, plain);
  EXPECT_EQ(log, (Log{"8:1"}));
}

TEST_F(ControlWindowTest, EditingRunsFromBeginThroughChangesToEndOnLeaving) {
  HWND edit = Child(L"EDIT", 30, 0);
  RecordingControl wrapper(kControlEdit, 30, log, kControlNumeric);
  wrapper.Attach(edit);
  Command(30, EN_SETFOCUS, edit);
  Command(30, EN_CHANGE, edit);
  Command(30, EN_CHANGE, edit);
  wrapper.settingText = true;
  Command(30, EN_CHANGE, edit);  // the program's own text: no event
  wrapper.settingText = false;
  Command(30, EN_KILLFOCUS, edit);
  Command(30, EN_KILLFOCUS, edit);  // not editing any more: focus only
  // The first change gives begin (2) and change (3), the second only change. Leaving rewrites the
  // value text before the end event (5), and the focus line comes last.
  EXPECT_EQ(log, (Log{"30:focus", "30:2", "30:3", "30:3", "rewrite", "30:5", "30:unfocus", "30:unfocus"}));
  wrapper.Attach(nullptr);
}

TEST_F(ControlWindowTest, ListSelectionsReportEachNewRowOnce) {
  HWND list = Child(L"LISTBOX", 40, LBS_NOTIFY);
  for (const wchar_t* row : {L"a", L"b", L"c"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
  RecordingControl wrapper(kControlListBox, 40, log);
  wrapper.Attach(list);
  // LB_SETCURSEL sends the parent no notification, so each LBN_SELCHANGE is sent by hand.
  SendMessageW(list, LB_SETCURSEL, 2, 0);
  Command(40, LBN_SELCHANGE, list);
  Command(40, LBN_SELCHANGE, list);  // same row: event only
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  Command(40, LBN_SELCHANGE, list);  // no row: event only
  Command(40, LBN_DBLCLK, list);
  // Three selection commands give three events but a single "selected2"; the double click adds
  // nothing.
  EXPECT_EQ(log, (Log{"selected2", "40:1", "40:1", "40:1"}));
  // Losing the selection does not reset the remembered row.
  EXPECT_EQ(wrapper.lastIndex, 2);
  wrapper.Attach(nullptr);
}

TEST_F(ControlWindowTest, UpDownStepsTheBuddysValueWithinItsRange) {
  HWND edit = Child(L"EDIT", 50, 0);
  HWND updown = Child(UPDOWN_CLASSW, 51, 0);
  SendMessageW(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  RecordingControl wrapper(kControlEdit, 50, log, kControlNumeric);
  wrapper.minimum = 2;
  wrapper.maximum = 10;
  wrapper.value = 8;
  wrapper.Attach(edit);
  // Builds the notification an up-down control sends before it moves. A result of 1 tells the
  // control not to change its own position.
  const auto step = [&](int delta) {
    NMUPDOWN nm{};
    nm.hdr = {updown, 51, static_cast<UINT>(UDN_DELTAPOS)};
    nm.iDelta = delta;
    return SendMessageW(hwnd, WM_NOTIFY, 51, reinterpret_cast<LPARAM>(&nm));
  };
  // 8 + 5 = 13 is held at the maximum of 10; then 10 - 50 = -40 is held at the minimum of 2.
  EXPECT_EQ(step(5), 1);
  EXPECT_EQ(wrapper.value, 10);
  EXPECT_EQ(step(-50), 1);
  EXPECT_EQ(wrapper.value, 2);
  // The first step opens the edit (2), and each step reports its value (4).
  EXPECT_EQ(log, (Log{"50:2", "50:4", "50:4"})) << "edit begins once";

  // A buddy that is not a numeric edit field: handled, nothing changes.
  RecordingControl text(kControlEdit, 50, log);
  // The first wrapper lets go before another takes the same edit field.
  wrapper.Attach(nullptr);
  text.Attach(edit);
  log.clear();
  EXPECT_EQ(step(1), 1);
  EXPECT_TRUE(log.empty());
  text.Attach(nullptr);
}

TEST_F(ControlWindowTest, ATabChangeShowsItsPageAndOtherNotificationsPassOn) {
  HWND tabs = Child(WC_TABCONTROLW, 60, 0);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  // Writable arrays, since pszText is not const; four characters hold three letters and the
  // terminator.
  wchar_t names[2][4] = {L"one", L"two"};
  for (int i = 0; i < 2; ++i) {
    item.pszText = names[i];
    SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
  RecordingControl pages(kControlPageSet, 60, log);
  // A page window makes HasPages true; the fixture's own window serves, as ShowPage only logs.
  pages.pageWindow = hwnd;
  pages.Attach(tabs);
  // TCM_SETCURSEL does not send TCN_SELCHANGE, so the test sends it. The page is shown before the
  // event goes out.
  NMHDR nm{tabs, 60, static_cast<UINT>(TCN_SELCHANGE)};
  EXPECT_EQ(SendMessageW(hwnd, WM_NOTIFY, 60, reinterpret_cast<LPARAM>(&nm)), 1);
  EXPECT_EQ(log, (Log{"page1", "60:1"}));
  nm.code = static_cast<UINT>(NM_CLICK);
  EXPECT_EQ(SendMessageW(hwnd, WM_NOTIFY, 60, reinterpret_cast<LPARAM>(&nm)), 0);
  pages.Attach(nullptr);
}

TEST_F(ControlWindowTest, OwnerDrawingAndEditColoursReachTheirWrappers) {
  HWND button = Child(L"BUTTON", 70, BS_PUSHBUTTON);
  HWND list = Child(L"LISTBOX", 71, 0);
  HWND edit = Child(L"EDIT", 72, 0);
  RecordingControl statik(kControlOwnerDrawn, 70, log);
  RecordingControl rows(kControlListBox, 71, log);
  RecordingControl field(kControlEdit, 72, log);
  statik.Attach(button);
  rows.Attach(list);
  field.Attach(edit);
  // A memory device context will do: the checks read the log and the background colour, not
  // pixels.
  HDC dc = CreateCompatibleDC(nullptr);
  const auto draw = [&](UINT type, HWND control, UINT itemId) {
    DRAWITEMSTRUCT item{};
    item.CtlType = type;
    item.hwndItem = control;
    item.itemID = itemId;
    item.hDC = dc;
    item.rcItem = {0, 0, 40, 16};
    return window->HandleDrawItem(&item);  // dialogs pass WM_DRAWITEM on
  };
  EXPECT_TRUE(draw(ODT_BUTTON, button, 0));
  EXPECT_TRUE(draw(ODT_LISTBOX, list, 3));
  EXPECT_FALSE(draw(ODT_LISTBOX, list, static_cast<UINT>(-1))) << "no item";
  EXPECT_FALSE(draw(ODT_BUTTON, list, 0)) << "a list box wrapper draws no button";
  // The button's 40x16 rectangle reaches Paint, while the list box row goes to DrawItem. The two
  // refused calls leave no line.
  EXPECT_EQ(log, (Log{"paint40x16", "draw71"}));

  // Edit colours: the default colours until the field has a brush.
  EXPECT_EQ(SendMessageW(hwnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)),
            DefWindowProcW(hwnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
  field.brush = CreateSolidBrush(0x00336699);
  // Read-only and disabled edit fields ask for their colours with WM_CTLCOLORSTATIC, so this
  // message must reach the wrapper as well.
  EXPECT_EQ(SendMessageW(hwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)),
            reinterpret_cast<LRESULT>(field.brush));
  EXPECT_EQ(GetBkColor(dc), 0x00336699u);
  DeleteObject(field.brush);
  DeleteDC(dc);
  for (ControlWrapper* w : std::initializer_list<ControlWrapper*>{&statik, &rows, &field}) w->Attach(nullptr);
}

TEST_F(ControlWindowTest, ADialogFromItsResourceBindsItsControlsAndUnbindsThemWhenItGoes) {
  // Built from dialog resource 1201 instead of a window type, so the test program needs that
  // resource with the controls 101 and 102.
  ControlWindow dialog(nullptr, log, 1201);
  // Hides the fixture's hwnd in this test; Child and Command would still use the fixture's window.
  HWND hwnd = static_cast<HWND>(dialog.Hwnd());
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(WindowBase::FromHandle(hwnd), &dialog);
  EXPECT_EQ(TextOf(GetDlgItem(hwnd, 101)), L"From the catalogue") << "texts given when the dialog starts";
  EXPECT_EQ(TextOf(GetDlgItem(hwnd, 102)), L"");
  EXPECT_GT(dialog.ClientRect().width, 0);

  // Made with id 0; Bind gives it the real id. Declared after the dialog, it is destroyed first.
  RecordingControl button(kControlPushButton, 0, log);
  button.Bind(dialog, 101, 0);  // the dialog exists: bound at once
  ASSERT_EQ(button.Hwnd(), GetDlgItem(hwnd, 101));
  // BM_CLICK makes the real button notify its parent, so this event takes the system's own path.
  SendMessageW(GetDlgItem(hwnd, 101), BM_CLICK, 0, 0);
  EXPECT_EQ(log, (Log{"101:1"}));

  ASSERT_TRUE(dialog.Show());
  EXPECT_TRUE(dialog.IsOpen());
  ShowWindow(hwnd, SW_HIDE);  // hidden by the system, not through Hide
  EXPECT_FALSE(dialog.IsOpen());

  // Only the system's window goes here; the dialog object lives on without a handle.
  DestroyWindow(hwnd);
  EXPECT_EQ(dialog.Hwnd(), nullptr);
  EXPECT_FALSE(button.IsAttached());
  EXPECT_EQ(button.Window(), &dialog) << "still bound to the window object";
}

}  // namespace
