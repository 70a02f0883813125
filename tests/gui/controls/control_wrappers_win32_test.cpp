// The control wrappers on real controls: numeric edit fields, the up-down
// buddy, enabling, combo boxes, list boxes with an end row, check lists and
// the owner-drawn controls' input.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

#include "gui/controls/check_box_control.h"
#include "gui/controls/check_list_control.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/controls/owner_drawn_button.h"
#include "gui/controls/owner_drawn_static.h"
#include "tests/gui/painter/paint_canvas_win32.h"

namespace {

using Log = std::vector<std::string>;

// Turns each control event into a short string in the fixture's log, so that a test can compare
// what arrived, and in which order, with a plain list.
class EventWindow : public WindowBase {
 public:
  EventWindow(WindowClassRecord* cls, Log& log) : WindowBase(cls, 0, kWindowResizable), log_(log) {}
  void OnControlEvent(int id, WidgetEvent& e) override {
    char text[48];
    // Only the low byte of the code is kept, in upper-case hex without padding: control 20 with a
    // low byte of 5 logs "20:5". A double click adds its suffix.
    std::snprintf(text, sizeof text, "%d:%X%s", id, static_cast<unsigned>(e.code & 0xFF),
                  (e.flags & kEventDoubleClick) != 0 ? "+double" : "");
    log_.push_back(text);
  }

 private:
  Log& log_;
};

// Gives each test a shown parent window that logs control events, and a second focusable control.
// The log and the class record are declared before the window that uses them, so they are built
// earlier and destroyed later.
class ControlWrapperTest : public WindowTestBase {
 protected:
  ControlWrapperTest() {
    // The up-down class has to be registered before a window of it can be created.
    INITCOMMONCONTROLSEX init{sizeof init, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&init);
    window = std::make_unique<EventWindow>(&cls, log);
    window->SetFrameRect({50, 50, 400, 300});
    window->Show();
    // Child() takes hwnd as the parent, so it has to be set before the first child is made.
    hwnd = static_cast<HWND>(window->Hwnd());
    // A place for the focus to go: moving it here makes the control under test lose it.
    other = Child(L"BUTTON", 999, BS_PUSHBUTTON | WS_TABSTOP, 300, 200);
    PumpMessages(2);
  }
  // The window goes first, while the log and the class record it refers to still exist.
  ~ControlWrapperTest() override { window.reset(); }

  // For a child window the menu argument carries the control id, by which the wrappers' Bind finds
  // the control. Children are destroyed with their parent, so tests need not destroy them unless
  // they reuse an id or end the control early.
  HWND Child(const wchar_t* cls, int id, DWORD style, int x = 10, int y = 10, int w = 120, int h = 22) {
    return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, hwnd,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  }
  // Reads at most 299 characters; a longer text comes back cut.
  static std::wstring TextOf(HWND control) {
    wchar_t text[300] = {};
    GetWindowTextW(control, text, 300);
    return text;
  }

  Log log;
  PlainWindowType cls{"TarvikTestWrappers"};
  std::unique_ptr<EventWindow> window;
  HWND hwnd = nullptr;
  HWND other = nullptr;
};

TEST_F(ControlWrapperTest, ANumericFieldHoldsItsValueToTheRangeWhenTheFocusLeaves) {
  HWND field = Child(L"EDIT", 20, WS_TABSTOP);
  EditControl edit;
  edit.AddNamedValue(0, L"Off");
  edit.Bind(*window, 20, kControlNumeric);
  edit.SetRange(0, 100);
  // The text put into the field, the range in force, and the text expected once the focus has
  // left.
  struct Case {
    const wchar_t* typed;
    NumericRange range;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {L"150", {0, 100}, L"100"}, {L"-3", {0, 100}, L"Off"},  // the minimum has a name
      {L"42", {0, 100}, L"42"},   {L"abc", {0, 100}, L"abc"},  // reads as 0, inside
      {L"abc", {5, 10}, L"5"},    {L"OFF", {5, 10}, L"OFF"},   // a named text stays
  };
  for (const Case& c : cases) {
    edit.SetRange(c.range.minimum, c.range.maximum);
    SetFocus(field);
    SetWindowTextW(field, c.typed);  // an edit by the user: edit begins
    EXPECT_EQ(TextOf(field), c.typed) << "accepted while typing";
    // Losing the focus is what applies the range: 150 in 0 to 100 becomes 100, and -3 becomes 0,
    // which is then shown by its name.
    SetFocus(other);
    EXPECT_EQ(TextOf(field), c.shown) << c.typed;
  }
  // The log is not cleared between cases, so six cases must leave six end events, including those
  // whose text was left alone.
  EXPECT_EQ(std::count(log.begin(), log.end(), "20:5"), 6) << "each edit ended";

  edit.SetRange(0, 100);
  edit.SetValue(0);
  EXPECT_EQ(TextOf(field), L"Off");
  edit.SetValue(250);
  EXPECT_EQ(TextOf(field), L"100");
  // The name is matched in any case, and the value is read from the text the field holds now.
  for (const wchar_t* off : {L"off", L"OFF", L"Off"}) {
    SetWindowTextW(field, off);
    EXPECT_EQ(edit.GetValue(), 0.0);
  }
  // What follows the leading number is ignored for the value but kept in the text.
  SetWindowTextW(field, L"12.5 %");
  EXPECT_EQ(edit.GetValue(), 12.5);
  EXPECT_EQ(edit.GetText(), L"12.5 %");
}

TEST_F(ControlWrapperTest, TheUpDownBuddyStepsToTheMaximumBetweenEditBeginAndEnd) {
  HWND field = Child(L"EDIT", 30, WS_TABSTOP);
  HWND updown = Child(UPDOWN_CLASSW, 31, 0, 140, 10, 16, 22);
  // The buddy is linked before the wrapper binds, because the range is read back from the up-down
  // right after that.
  SendMessageW(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(field), 0);
  EditControl edit;
  edit.minimum = 0;
  edit.maximum = 50;
  edit.Bind(*window, 30, kControlNumeric | kControlBuddy);
  // Starting from -1 makes the checks fail if the message leaves the variables unwritten.
  int low = -1, high = -1;
  SendMessageW(updown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 50) << "the range reached the buddy on attach";
  edit.SetValue(49);
  SetFocus(field);
  log.clear();
  // Sends the parent the notification an up-down sends for one step up. SendMessage returns after
  // it has been handled, so the text read next is already the stepped one.
  const auto step = [&] {
    NMUPDOWN nm{};
    nm.hdr = {updown, 31, static_cast<UINT>(UDN_DELTAPOS)};
    nm.iDelta = 1;
    SendMessageW(hwnd, WM_NOTIFY, 31, reinterpret_cast<LPARAM>(&nm));
    return TextOf(field);
  };
  EXPECT_EQ(step(), L"50");
  EXPECT_EQ(step(), L"50") << "stops at the maximum";
  SetFocus(other);
  // One begin, a change for each step and one end when the focus leaves. The second step would
  // give 51 and is held at 50, yet it still reports a change.
  EXPECT_EQ(log, (Log{"30:2", "30:4", "30:4", "30:5"}));

  // Without a range (equal ends) the value is not held at all.
  edit.minimum = edit.maximum = 0;
  EXPECT_EQ(step(), L"51");
}

TEST_F(ControlWrapperTest, EnablingFollowsTheWrapperAndDisablingTakesTheFocusToTheWindow) {
  HWND box = Child(L"BUTTON", 40, BS_AUTOCHECKBOX | WS_TABSTOP);
  CheckBoxControl check;
  check.SetEnabled(false);  // before the control: applied when attached
  check.Bind(*window, 40, kControlDisabled);
  EXPECT_FALSE(IsWindowEnabled(box));
  check.SetEnabled(true);
  EXPECT_TRUE(IsWindowEnabled(box));
  check.SetCheck(BST_CHECKED);
  EXPECT_TRUE(check.IsChecked());
  // The check box needs the focus first, or disabling it would have none to hand over.
  SetFocus(box);
  EXPECT_TRUE(check.HasFocus());
  check.SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(box));
  EXPECT_EQ(GetFocus(), hwnd) << "to the window, not to the next control";
  EXPECT_FALSE(check.IsChecked()) << "the checked look goes with the enabled state";
  EXPECT_FALSE(check.HasFocus());
  // Without a control the wrapper answers with defaults, unchecked and an empty text.
  check.Attach(nullptr);
  EXPECT_FALSE(check.IsChecked());
  EXPECT_EQ(check.GetText(), L"");
}

// Items added before there is a control are kept by the wrapper and handed over on binding. Index
// 3 equals the count at that moment and appends; index 9 is past the end and is dropped, which
// leaves four items.
TEST_F(ControlWrapperTest, AComboBoxFilledBeforeItsControlGetsItsItemsWhenAttached) {
  ComboBoxControl combo;
  combo.AddItem(L"one");
  combo.AddItem(L"three");
  combo.InsertItem(1, L"two");
  combo.InsertItem(3, L"four");
  combo.InsertItem(9, L"nowhere");
  EXPECT_EQ(combo.GetSelection(), 0);
  HWND control = Child(L"COMBOBOX", 50, CBS_DROPDOWNLIST, 10, 10, 120, 200);
  combo.Bind(*window, 50, 0);
  ASSERT_EQ(SendMessageW(control, CB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessageW(control, CB_GETCURSEL, 0, 0), 0);
  // CB_GETLBTEXT does not check the buffer's size, so the buffer must hold the longest item and
  // its terminator.
  wchar_t text[16] = {};
  SendMessageW(control, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, L"two");
  EXPECT_EQ(combo.GetItemText(3), L"four");
  EXPECT_EQ(combo.GetItemText(4), L"");
  // An index of -1 clears the combo box's selection.
  SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(combo.GetSelection(), 0) << "no selection reads as the first";
}

// With LBS_HASSTRINGS an owner-drawn list box still stores the texts, so they can be read back
// from it.
constexpr DWORD kListStyle = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL;

// The wrapper's counts and lookups leave out the end row, which the control itself counts as a
// row.
TEST_F(ControlWrapperTest, AListWithAnEndRowCountsOnlyItsItems) {
  HWND control = Child(L"LISTBOX", 60, kListStyle, 10, 40, 200, 150);
  ListBoxControl list;
  list.Bind(*window, 60, kControlEndRow);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(SendMessageW(control, LB_GETCOUNT, 0, 0), 1) << "the end row";
  ASSERT_TRUE(list.AddItem(1, L"a"));
  ASSERT_TRUE(list.AddItem(3, L"c"));
  // The second argument names the row to insert before by its data, not its index: "b" goes in
  // front of the row with data 3, so the data run 1, 2, 3.
  ASSERT_TRUE(list.AddItem(2, 3, L"b"));
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetItemText(1), L"b");
  EXPECT_EQ(list.GetItemText(3), L"") << "the end row";
  EXPECT_EQ(list.FindItemData(3), 2);
  EXPECT_EQ(list.FindItemData(99), -1);

  // Deleting the current item keeps its index current.
  ASSERT_TRUE(list.Select(1));
  // Removing "b" moves "c" up to index 1, so the selection stays on index 1 but now reads data 3.
  list.DeleteAt(1);
  EXPECT_EQ(list.GetSelection(), 1);
  EXPECT_EQ(list.GetSelectedData(), 3);
  EXPECT_EQ(list.lastIndex, 1);

  // A long text moves whole; a new text keeps the item's data.
  const std::wstring longText(400, L'x');
  ASSERT_TRUE(list.SetItem(0, longText));
  EXPECT_EQ(list.GetItemData(0), 1);
  // Rows are named by their data here: data 1 goes from index 0 to index 1, while 42 belongs to no
  // row and is refused.
  ASSERT_TRUE(list.MoveItem(1, 0));
  EXPECT_EQ(list.GetItemData(1), 1);
  EXPECT_EQ(list.GetItemText(1), longText);
  EXPECT_FALSE(list.MoveItem(42, 0));

  // Clearing removes the items but leaves the end row in place, so the next item gets index 0 and
  // the control counts two rows.
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.lastIndex, -1);
  ASSERT_TRUE(list.AddItem(5, L"again"));
  EXPECT_EQ(list.GetItemText(0), L"again") << "above the end row";
  EXPECT_EQ(SendMessageW(control, LB_GETCOUNT, 0, 0), 2);
}

TEST_F(ControlWrapperTest, TheEndRowIsAShadedBarAcrossTheRow) {
  HWND control = Child(L"LISTBOX", 61, kListStyle, 10, 40, 200, 150);
  ListBoxControl list;
  list.Bind(*window, 61, kControlEndRow);
  Canvas canvas({120, 20});
  // The draw request is filled in by hand and aimed at the canvas, so the pixels can be read
  // without the window being painted.
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_LISTBOX;
  item.itemID = 0;  // the end row of an empty list
  item.itemAction = ODA_DRAWENTIRE;
  item.hwndItem = control;
  item.hDC = static_cast<HDC>(canvas.painter.Dc());
  item.rcItem = {0, 0, 100, 16};
  ASSERT_TRUE(list.DrawItem(&item));
  // The bar: rows 7 and 8, columns 2 to 97, shaded along its edges.
  const std::array<int, 3> background = canvas.At(50, 5);
  // Darkens the background once for each alpha, in order and in whole numbers. From 255, alphas 64
  // and 96 give 191 and then 191 - 71 = 120. An empty list expects the bare background; a
  // difference of 2 allows for rounding.
  const auto expectShade = [&](int x, int y, std::initializer_list<int> alphas) {
    std::array<int, 3> expected = background;
    for (int alpha : alphas)
      for (int& channel : expected) channel -= channel * alpha / 255;
    const std::array<int, 3> got = canvas.At(x, y);
    for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(got[c] - expected[c]), 2) << x << "," << y << " channel " << c;
  };
  expectShade(50, 7, {96});
  expectShade(50, 8, {32});
  // The bar's end columns are shaded twice, once for the edge and once for the row.
  expectShade(2, 7, {64, 96});
  expectShade(97, 8, {64, 32});
  expectShade(1, 7, {});
  expectShade(50, 9, {});
  // The wrapper lets go of the control before the window is destroyed, so it is not left attached
  // to a dead handle.
  list.Attach(nullptr);
  DestroyWindow(control);
}

class RecordingCheckList : public OwnerDrawnControl {
 public:
  explicit RecordingCheckList(Log& log) : log_(log) {}
  void OnCheckChanged(int index, WidgetEvent&) override { log_.push_back("check" + std::to_string(index)); }

 private:
  Log& log_;
};

// Runs the same steps on a single-selection list and then on a multiple-selection one. Both use id
// 70, so each pass destroys its control before the next creates another.
TEST_F(ControlWrapperTest, ACheckListTogglesByClickAndSpaceAndShiftSpaceSetsAll) {
  EXPECT_EQ(RecordingCheckList(log).CheckStrip().Size(), (PixelSize{33, 11}));
  for (const std::uint32_t flags : {0u, static_cast<std::uint32_t>(kControlMultiSelect)}) {
    // The control's style has to agree with the wrapper's flag, since Windows uses different
    // selection messages for single and multiple selection.
    const DWORD style = kListStyle | (flags != 0 ? LBS_EXTENDEDSEL : 0);
    HWND control = Child(L"LISTBOX", 70, style, 10, 40, 200, 150);
    RecordingCheckList list(log);
    list.Bind(*window, 70, flags);
    for (const wchar_t* row : {L"a", L"b", L"c"}) ASSERT_TRUE(list.InsertItem(row, 0));
    const int h = static_cast<int>(SendMessageW(control, LB_GETITEMHEIGHT, 0, 0));
    // Aims at the middle of a row, using the height the control reports: with rows of 16, row 1 is
    // clicked at y = 24. This holds while the list is not scrolled.
    const auto click = [&](int x, int row) {
      const int y = row * h + h / 2;
      SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
      SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    log.clear();
    click(5, 1);
    EXPECT_EQ(list.CheckStates(), (std::vector<std::uint8_t>{0, 1, 0}));
    EXPECT_EQ(log, (Log{"check1"}));
    click(1, 2);  // left of the check box: selects the row
    EXPECT_EQ(list.CheckStates(), (std::vector<std::uint8_t>{0, 1, 0}));
    EXPECT_EQ(list.GetSelection(), 2);
    SetFocus(control);
    SendMessageW(control, WM_KEYDOWN, VK_SPACE, 0x00390001);
    // Bits 30 and 31 are set, as Windows does for a key that was down and is being released.
    SendMessageW(control, WM_KEYUP, VK_SPACE, 0xC0390001);
    EXPECT_EQ(list.CheckStates(), (std::vector<std::uint8_t>{0, 1, 1})) << "Space toggles the current row";
    // Shift is passed as a flag in a direct call, because a sent WM_KEYDOWN carries no modifier
    // state.
    EXPECT_TRUE(list.OnKey(VK_SPACE, kKeyShift));
    EXPECT_EQ(list.CheckStates(), (std::vector<std::uint8_t>{1, 1, 1})) << "one unchecked: all checked";
    EXPECT_TRUE(list.OnKey(VK_SPACE, kKeyShift));
    EXPECT_EQ(list.CheckStates(), (std::vector<std::uint8_t>{0, 0, 0})) << "all checked: all unchecked";
    if (flags != 0) {
      // Earlier clicks left a selection behind, so it is cleared to make rows 0 and 2 the only
      // selected ones.
      list.ClearSelection();
      list.AddToSelection(0);
      list.AddToSelection(2);
      click(5, 2);
      EXPECT_EQ(list.CheckStates(), (std::vector<std::uint8_t>{1, 0, 1})) << "every selected row";
    }
    list.SetCheck(0, 2);
    ASSERT_TRUE(list.AddItem(9, 0, L"d"));
    ASSERT_TRUE(list.MoveItem(9, 0));
    EXPECT_EQ(list.GetCheck(0), 2) << "states move with their rows";
    list.DeleteAt(1);
    EXPECT_EQ(list.CheckStates().size(), 3u);
    EXPECT_EQ(list.GetCheck(0), 2);
    list.Clear();
    EXPECT_TRUE(list.OnKey(VK_SPACE, 0)) << "an empty list takes Space";
    EXPECT_TRUE(list.CheckStates().empty());
    list.Attach(nullptr);
    DestroyWindow(control);
  }
}

class RecordingStatic : public OwnerDrawnStatic {
 public:
  explicit RecordingStatic(Log& log) : log_(log) {}
  void OnLeftDown(WidgetEvent& e) override { Record("left", e); }
  void OnRightDown(WidgetEvent& e) override { Record("right", e); }
  // Writes the button, the double-click mark and the position, such as "right+double@5,6".
  void Record(const char* what, const WidgetEvent& e) {
    log_.push_back(std::string(what) + ((e.flags & kEventDoubleClick) != 0 ? "+double" : "") + "@" +
                   std::to_string(e.x) + "," + std::to_string(e.y));
  }

 private:
  Log& log_;
};

TEST_F(ControlWrapperTest, OwnerDrawnControlsTakeTheirClicksAndToggles) {
  HWND picture = Child(L"STATIC", 80, SS_OWNERDRAW | SS_NOTIFY);
  RecordingStatic statik(log);
  statik.Bind(*window, 80, 0);
  log.clear();
  SendMessageW(picture, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 4));
  SendMessageW(picture, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(5, 6));
  // A left double click arrives as an ordinary press, while a right one keeps its double-click
  // flag.
  EXPECT_EQ(log, (Log{"left@3,4", "right+double@5,6"}));

  HWND button = Child(L"BUTTON", 81, BS_OWNERDRAW | WS_TABSTOP, 10, 40);
  OwnerDrawnButton toggle;
  toggle.Bind(*window, 81, kControlToggle | kControlCommandOnPress);
  log.clear();
  SendMessageW(button, WM_KEYDOWN, VK_SPACE, 0x00390001);
  EXPECT_TRUE(toggle.IsPressed());
  // Bit 30 says the key was already down. If repeats toggled too, holding Space would flip the
  // button back.
  SendMessageW(button, WM_KEYDOWN, VK_SPACE, 0x40390001);  // a repeat
  EXPECT_TRUE(toggle.IsPressed());
  SendMessageW(button, BM_SETSTATE, FALSE, 0);  // the system's own highlight
  EXPECT_NE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0u) << "a toggle shows its stored state";
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_FALSE(toggle.IsPressed());
  // One command comes from Space and one from the mouse press; the key repeat adds none.
  EXPECT_EQ(std::count(log.begin(), log.end(), "81:1"), 2) << "the command comes on each press";
  toggle.SetEnabled(false);
  EXPECT_FALSE(toggle.IsPressed());
}

}  // namespace
