/*
 * Runs an owner-drawn list box through its window messages; the rows, texts and data values live
 * in the native control, not in this object. The subclass procedure offers keys and clicks to the
 * virtual handlers and passes on what they leave. Item operations address rows by index or by data
 * value, and they update the screen at once unless updating is set, in which case EndUpdate
 * repaints everything. With kControlEndRow the control holds one more row than GetCount reports,
 * and that row's index equals GetCount.
 */
#include "gui/controls/list_box_control.h"

#include <windows.h>

#include "gui/controls/color_arithmetic.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "gui/windows/key_flags.h"
#include "gui/windows/window_base.h"

namespace {

HWND ListBoxHwnd(void* hwnd) { return static_cast<HWND>(hwnd); }

LRESULT Send(const ControlWrapper& list, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessageW(ListBoxHwnd(list.Hwnd()), message, wParam, lParam);
}

bool IsNavigationKey(std::uintptr_t key, std::intptr_t lParam) {
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
      return true;
    case VK_LEFT:
    case VK_RIGHT:
      // Bit 29 is set while Alt is down. Plain Left and Right belong to the list box, but Alt+Left
      // may be offered to the window.
      return (lParam & (1 << 29)) == 0;
    default:
      return false;
  }
}

}  // namespace

std::intptr_t ListBoxSubclassProc(HWND hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  auto* list = dynamic_cast<ListBoxControl*>(ControlWrapper::FromHandle(hwnd));
  if (list == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The halves are signed: with the mouse captured, an x of -5 arrives as 0xFFFB and would read as
  // 65531 without the cast to short.
  const Point point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  const std::uint32_t modifiers = list->Window() != nullptr ? list->Window()->ModifierFlags() : 0u;
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // RowBackground gives selected rows another colour when the focus changes, so the visible
      // ones have to be drawn again.
      if ((list->Flags() & kControlFocusRepaint) != 0) {
        const int top = list->TopIndex();
        const int height = std::max(list->ItemHeight(), 1);
        // The last row may be cut off at the bottom: a height of 100 with rows of 16 gives 6, so
        // top to top + 6 covers seven rows. Indexes past the end do no harm, as IsSelected is
        // false for them.
        const int last = top + list->ControlRect().height / height;
        for (int i = top; i <= last; ++i)
          if (list->IsSelected(i)) {
            RECT r{};
            if (Send(*list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
              InvalidateRect(hwnd, &r, FALSE);
          }
      }
      break;
    case WM_PAINT:
      // Scrolling by key, wheel or scroll bar ends in a paint, so comparing the top row here
      // catches all of them. The new value is stored before the call, so a handler reading
      // LastTopIndex already sees it.
      if (const int top = list->TopIndex(); top != list->lastTopIndex_) {
        list->lastTopIndex_ = top;
        list->OnTopIndexChanged();
      }
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
      const int flags =
          MakeKeyFlags(static_cast<int>(wParam), HIWORD(lParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
      // OnKey comes first and sees releases as well as presses. Navigation keys it leaves go
      // straight to the list box, so the window cannot take the arrows away from it.
      if (list->OnKey(static_cast<int>(wParam), flags)) return 0;
      if (!IsNavigationKey(wParam, lParam) && list->OfferKeyToWindow(message, wParam, lParam)) return 0;
      break;
    }
    case WM_MOUSEMOVE:
      if ((list->Flags() & kControlForwardMoves) != 0 && list->Window() != nullptr) {
        list->Window()->HandleMouseMove(wParam, point.x, point.y);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP: {
      const bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_LBUTTONUP;
      const bool dbl = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
      WidgetEvent event{left ? kEventLeftButton : kEventRightButton, modifiers | (dbl ? kEventDoubleClick : 0u),
                        point.x, point.y};
      bool taken;
      if (message == WM_LBUTTONUP)
        taken = list->OnLeftUp(event);
      else if (message == WM_RBUTTONUP)
        taken = list->OnRightUp(event);
      else
        taken = left ? list->OnLeftDown(event) : list->OnRightDown(event);
      // A double click arrives at the down handlers with kEventDoubleClick set. Returning 0 keeps
      // the click from the list box, which then neither moves the selection nor takes the focus by
      // itself.
      if (taken) return 0;
      break;
    }
    default:
      break;
  }
  return list->CallPrevious(message, wParam, lParam);
}

void ListBoxControl::Attach(void* hwnd) {
  ControlWrapper::Attach(hwnd);
  if (hwnd == nullptr) return;
  Subclass(&ListBoxSubclassProc);
  ApplyWindowFont();
  lastIndex = -1;
  lastTopIndex_ = 0;
  // Rows already in the control are kept; only an empty list is given its end row here.
  if ((Flags() & kControlEndRow) != 0 && Send(*this, LB_GETCOUNT) == 0) Clear();
}

int ListBoxControl::GetCount() const {
  if (Hwnd() == nullptr) return 0;
  const int count = static_cast<int>(Send(*this, LB_GETCOUNT));
  if (count <= 0) return 0;
  // A control with 4 rows including the end row counts 3, and 3 is then the index of the end row.
  return (Flags() & kControlEndRow) != 0 ? count - 1 : count;
}

std::wstring ListBoxControl::GetItemText(int index) const {
  if (Hwnd() == nullptr) return {};
  const LRESULT length = Send(*this, LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (length == LB_ERR || length < 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // The buffer has room for the null that LB_GETTEXT writes. A different length the second time
  // counts as a failure and gives an empty text.
  if (Send(*this, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data())) != length) return {};
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::intptr_t ListBoxControl::GetItemData(int index) const {
  if (Hwnd() == nullptr || index == -1) return 0;
  const LRESULT data = Send(*this, LB_GETITEMDATA, static_cast<WPARAM>(index));
  // LB_ERR becomes 0, so 0 can mean either a missing item or an item whose data is 0.
  return data == LB_ERR ? 0 : static_cast<std::intptr_t>(data);
}

int ListBoxControl::FindItemData(std::intptr_t data) const {
  // GetCount leaves the end row out, so its data can never match. With duplicates the lowest index
  // wins.
  const int count = GetCount();
  for (int i = 0; i < count; ++i)
    if (static_cast<std::intptr_t>(Send(*this, LB_GETITEMDATA, static_cast<WPARAM>(i))) == data) return i;
  return -1;
}

int ListBoxControl::GetSelection() const {
  if (Hwnd() == nullptr) return -1;
  return static_cast<int>(Send(*this, IsMultiple() ? LB_GETCARETINDEX : LB_GETCURSEL));
}

bool ListBoxControl::Select(int index) {
  if (Hwnd() == nullptr) return false;
  // With multiple selection only the caret moves and no row becomes selected; FALSE scrolls until
  // the row is fully visible. In a single-selection list, index -1 removes the selection but still
  // returns false, because LB_SETCURSEL answers LB_ERR in that case.
  const LRESULT result = IsMultiple() ? Send(*this, LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE)
                                      : Send(*this, LB_SETCURSEL, static_cast<WPARAM>(index));
  lastIndex = index;
  return result != LB_ERR;
}

bool ListBoxControl::IsSelected(int index) const {
  if (Hwnd() == nullptr) return false;
  if (IsMultiple()) return Send(*this, LB_GETSEL, static_cast<WPARAM>(index)) > 0;
  return index == static_cast<int>(Send(*this, LB_GETCURSEL));
}

bool ListBoxControl::AddToSelection(int index) {
  if (Hwnd() == nullptr) return false;
  // A single-selection list has nothing to add to, so there the row replaces the current one.
  const LRESULT result = IsMultiple() ? Send(*this, LB_SETSEL, TRUE, index) : Send(*this, LB_SETCURSEL, index);
  return result != LB_ERR;
}

bool ListBoxControl::ClearSelection() {
  if (Hwnd() == nullptr || !IsMultiple()) return false;
  // Index -1 applies LB_SETSEL to every row.
  return Send(*this, LB_SETSEL, FALSE, -1) != LB_ERR;
}

bool ListBoxControl::AddItem(std::intptr_t data, std::intptr_t beforeData, const std::wstring& text) {
  // A beforeData that no item has gives -1, which InsertAt refuses; the item is not appended
  // instead. Inserting at GetCount pushes the end row down, so it stays last.
  const int index = beforeData != 0 ? FindItemData(beforeData) : GetCount();
  return InsertAt(data, index, text);
}

bool ListBoxControl::InsertAt(std::intptr_t data, int index, const std::wstring& text) {
  if (index < 0 || Hwnd() == nullptr) return false;
  const LRESULT at = Send(*this, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
  if (at == LB_ERR || at == LB_ERRSPACE) return false;
  // A row without its data could not be found by FindItemData, so the insertion is undone when the
  // data cannot be stored.
  if (Send(*this, LB_SETITEMDATA, static_cast<WPARAM>(at), data) == LB_ERR) {
    Send(*this, LB_DELETESTRING, static_cast<WPARAM>(at));
    return false;
  }
  if (updating == 0) UpdateWindow(ListBoxHwnd(Hwnd()));
  return true;
}

bool ListBoxControl::DeleteAt(int index) {
  if (Hwnd() == nullptr) return false;
  const int current = GetSelection();
  Send(*this, LB_DELETESTRING, static_cast<WPARAM>(index));
  // The following row has moved up into the index: with A, B, C and B current at 1, deleting B
  // makes C current at 1.
  if (current == index) Select(index);
  if (updating == 0) UpdateWindow(ListBoxHwnd(Hwnd()));
  return true;
}

bool ListBoxControl::MoveItem(std::intptr_t data, std::intptr_t beforeData) {
  const int from = FindItemData(data);
  if (from < 0) return false;
  if (updating == 0) Send(*this, WM_SETREDRAW, FALSE);
  // The whole text moves, however long.
  const std::wstring text = GetItemText(from);
  // Text and current state are read before the deletion, which discards both.
  const bool wasCurrent = GetSelection() == from;
  Send(*this, LB_DELETESTRING, static_cast<WPARAM>(from));
  // The target is looked up after the deletion, so its index needs no correction. Moving A in
  // front of D in A, B, C, D leaves B, C, D, finds D at 2 and gives B, C, A, D.
  const int to = beforeData != 0 ? FindItemData(beforeData) : GetCount();
  bool moved = to >= 0;
  if (moved) {
    const LRESULT at = Send(*this, LB_INSERTSTRING, static_cast<WPARAM>(to), reinterpret_cast<LPARAM>(text.c_str()));
    moved = at != LB_ERR && at != LB_ERRSPACE;
    if (moved && Send(*this, LB_SETITEMDATA, static_cast<WPARAM>(at), data) == LB_ERR) {
      Send(*this, LB_DELETESTRING, static_cast<WPARAM>(at));
      moved = false;
    }
    if (moved && wasCurrent) Select(to);
  }
  if (updating == 0) {
    Send(*this, WM_SETREDRAW, TRUE);
    UpdateWindow(ListBoxHwnd(Hwnd()));
  }
  return moved;
}

bool ListBoxControl::SetItem(int index, const std::wstring& text) {
  if (Hwnd() == nullptr || index < 0) return false;
  // A list box has no message to replace a text, so the row is deleted and inserted again. Its
  // data and whether it was current must be read first.
  const std::intptr_t data = GetItemData(index);
  const bool wasCurrent = GetSelection() == index;
  Send(*this, LB_DELETESTRING, static_cast<WPARAM>(index));
  const LRESULT at = Send(*this, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
  if (at == LB_ERR || at == LB_ERRSPACE) return false;
  if (Send(*this, LB_SETITEMDATA, static_cast<WPARAM>(at), data) == LB_ERR) {
    Send(*this, LB_DELETESTRING, static_cast<WPARAM>(at));
    return false;
  }
  if (wasCurrent) Select(index);
  if (updating == 0) UpdateWindow(ListBoxHwnd(Hwnd()));
  return true;
}

void ListBoxControl::Clear() {
  if (Hwnd() == nullptr) return;
  Send(*this, LB_RESETCONTENT);
  // The end row is an ordinary row with an empty text; in an emptied list its index 0 equals
  // GetCount.
  if ((Flags() & kControlEndRow) != 0) Send(*this, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L""));
  lastIndex = -1;
  lastTopIndex_ = 0;
}

void ListBoxControl::EndUpdate() {
  if (updating == 0) return;
  // The value is set to zero, not counted down, so one call ends the update however high it was.
  updating = 0;
  if (Hwnd() == nullptr) return;
  // Changes made with redrawing off were not painted, hence the full invalidation after it is
  // turned on again.
  Send(*this, WM_SETREDRAW, TRUE);
  InvalidateRect(ListBoxHwnd(Hwnd()), nullptr, FALSE);
}

int ListBoxControl::ItemHeight() const { return Hwnd() != nullptr ? static_cast<int>(Send(*this, LB_GETITEMHEIGHT)) : 0; }

int ListBoxControl::TopIndex() const { return Hwnd() != nullptr ? static_cast<int>(Send(*this, LB_GETTOPINDEX)) : 0; }

void ListBoxControl::Repaint() {
  if (Hwnd() != nullptr) InvalidateRect(ListBoxHwnd(Hwnd()), nullptr, FALSE);
}

bool ListBoxControl::OnKey(int /*virtualKey*/, int /*keyFlags*/) { return false; }

ColorValue ListBoxControl::RowBackground(bool selected) const {
  if (!selected) return ResolveThemeColor(0x12000000);
  return ResolveThemeColor(HasFocus() ? 0x15000000 : 0x17000000);
}

ColorValue ListBoxControl::RowText(bool selected, bool disabled) const {
  const ColorValue text = ResolveThemeColor(selected ? 0x16000000 : 0x14000000);
  // The text is mixed with the background of the same row, so a disabled text also follows the
  // selection and the focus.
  return disabled ? BlendColors(text, RowBackground(selected), 128) : text;
}

void ListBoxControl::DrawRowText(Painter& painter, int index, int x, const Rect& item) {
  const std::wstring text = GetItemText(index);
  TEXTMETRICW metrics{};
  GetTextMetricsW(static_cast<HDC>(painter.Dc()), &metrics);
  // Centres the line in the row: y 40, height 20 and a text height of 16 give 42.
  const int y = item.y + (item.height - metrics.tmHeight) / 2;
  if (tabPositions.empty()) {
    painter.DrawTextNoClip({x, y}, text.c_str(), text.size());
    return;
  }
  // With positions {2, 80}, "Name\t12" draws 4 characters at 2, continues behind the tab at 5 and
  // draws "12" at 80. With tab positions the x passed in is not used.
  std::size_t column = 0, start = 0;
  for (;;) {
    const std::size_t end = text.find(L'\t', start);
    const std::size_t length = (end == std::wstring::npos ? text.size() : end) - start;
    painter.DrawTextNoClip({tabPositions[column], y}, text.c_str() + start, length);
    if (end == std::wstring::npos) break;
    start = end + 1;
    // The column moves on only to a position that exists and is above zero, so surplus tabs cannot
    // index past the vector.
    if (column + 1 < tabPositions.size() && tabPositions[column + 1] > 0) ++column;
  }
}

void ListBoxControl::DrawItemContent(Painter& painter, int index, bool selected, bool disabled, const Rect& item,
                                     const Rect& clip) {
  painter.FillSolidRect(item, RowBackground(selected), clip);
  // DrawRowText sets no colour of its own, so the colour has to be set before it, and the fill has
  // to come first or it would cover the text.
  painter.SetColor(RowText(selected, disabled));
  DrawRowText(painter, index, 2, item);
}

bool ListBoxControl::DrawItem(void* drawItemStruct) {
  const auto& item = *static_cast<const DRAWITEMSTRUCT*>(drawItemStruct);
  if ((item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS)) == 0) return false;
  HDC dc = item.hDC;
  // The device context belongs to the list box, so its colours and background mode are saved here
  // and put back after drawing.
  const COLORREF background = GetBkColor(dc), text = GetTextColor(dc);
  const int mode = SetBkMode(dc, TRANSPARENT);
  RECT client{};
  GetClientRect(item.hwndItem, &client);
  Painter painter;
  painter.InitBorrowed(dc, nullptr);
  painter.SetWidgetRect({0, 0, client.right, client.bottom});
  const Rect row{item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
                 item.rcItem.bottom - item.rcItem.top};
  // For an empty list box the item id is -1 as an int. GetItemText answers that with an empty
  // text, so only the background is drawn, and the focus frame if asked for.
  const int index = static_cast<int>(item.itemID);
  if ((Flags() & kControlEndRow) != 0 && index == GetCount()) {
    painter.FillSolidRect(row, RowBackground(false), row);
    // A shaded bar across the row.
    const Rect bar{row.x + 2, row.y + (row.height - 2) / 2, row.width - 4, 2};
    DrawEdgeShade(painter, kShadeAllSides, bar, row);
  } else {
    DrawItemContent(painter, index, (item.itemState & ODS_SELECTED) != 0, (item.itemState & ODS_DISABLED) != 0, row,
                    row);
  }
  SetBkMode(dc, mode);
  SetBkColor(dc, background);
  SetTextColor(dc, text);
  // The focus frame comes last, because filling the row would paint over it.
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(dc, &item.rcItem);
  painter.Finish();
  return true;
}
