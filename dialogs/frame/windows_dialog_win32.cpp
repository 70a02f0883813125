/*
 * Lists the window manager's windows as rows that carry each window's address, and turns button
 * events into calls on the selected window or on the manager's order. FillList is the one place
 * that builds the rows; it runs at start, after actions that change a row's text or place, and
 * whenever the manager's signal fires. The signal is connected in OnInitDialog and dropped in
 * OnEndDialog. Rows hold plain pointers, so a row must not be used after its window is gone.
 */
#include "dialogs/frame/windows_dialog.h"

#include <windows.h>

#include <utility>

#include "core/messages/label_texts.h"
#include "core/text/utf8.h"
#include "gui/windows/remembered_position.h"
#include "gui/windows/window_class_record.h"
#include "gui/windows/window_manager.h"

namespace {

// Where the dialog was when it last closed, for the program's run.
RememberedPosition lastPosition;

constexpr int kScreens = 4;

// Windows without a class record stay in the manager's order but get no row, so row numbers and
// order positions can differ.
bool IsListed(const WindowBase& window) { return window.ClassRecord() != nullptr; }

void BringToTop(void* hwnd) {
  if (hwnd != nullptr) BringWindowToTop(static_cast<HWND>(hwnd));
}

}  // namespace

WindowsDialog::WindowsDialog(ScreenSwitch switchScreen) : ModalDialog(kResourceId), switchScreen_(std::move(switchScreen)) {
  // An empty function would throw when called, so a missing switch is replaced here once and the
  // event handler can call it unchecked.
  if (!switchScreen_)
    switchScreen_ = [](int screen) {
      if (WindowManager* manager = CurrentWindowManager()) manager->SetCurrentScreen(screen);
    };
  for (int screen = 1; screen <= kScreens; ++screen) screens_.AddItem(L"Screen " + std::to_wstring(screen));
  screens_.Bind(*this, kScreenComboId, 0);
  list_.Bind(*this, kWindowListId, 0);
}

WindowsDialog::~WindowsDialog() { listChanged_.Close(); }

std::wstring WindowsDialog::RowText(WindowBase& window) {
  std::wstring text = window.ClassRecord() != nullptr ? FromUtf8(window.ClassRecord()->Name()) : std::wstring();
  // A shown window gets the plain open label. One that is open but not shown names its screen
  // counted from 1, so screen number 2 reads as 3; any other window has its bare name.
  if (window.IsShown())
    text += std::wstring(L"  <") + kLabelOpen + L">";
  else if (window.IsOpen())
    text += std::wstring(L"  <") + kLabelOpenInScreen + L" " + std::to_wstring(window.ScreenNumber() + 1) + L">";
  return text;
}

bool WindowsDialog::OnInitDialog() {
  lastPosition.MoveThere(Hwnd());
  WindowManager* manager = CurrentWindowManager();
  // The combo's rows stand for screens 0 to 3 in order, so the screen number is the row. Setting
  // it by message raises no selection-change notice, so opening the dialog does not switch
  // screens.
  if (HWND combo = static_cast<HWND>(FindControl(kScreenComboId)); combo != nullptr && manager != nullptr)
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(manager->CurrentScreen()), 0);
  if (manager != nullptr) listChanged_.ConnectTo(manager->windowListChanged);
  FillList();
  return true;
}

void WindowsDialog::OnEndDialog(int) {
  lastPosition.Remember(Hwnd());
  listChanged_.DisconnectFromAll();
}

// Drawing is held off while the rows are replaced, then turned on again and the list repainted
// once. The top row and selection are read before Clear, which would lose them. The selection
// comes back by row number, not by window, so a caller that moves a window must select its new row
// itself.
void WindowsDialog::FillList() {
  WindowManager* manager = CurrentWindowManager();
  HWND listWindow = static_cast<HWND>(list_.Hwnd());
  if (listWindow != nullptr) SendMessageW(listWindow, WM_SETREDRAW, FALSE, 0);
  const int top = listWindow != nullptr ? static_cast<int>(SendMessageW(listWindow, LB_GETTOPINDEX, 0, 0)) : 0;
  const int selected = list_.GetSelection();
  list_.Clear();
  if (manager != nullptr) {
    WindowManager::OrderList& order = manager->WindowOrder();
    for (WindowBase* w = order.First(); w != nullptr; w = order.Next(w))
      if (IsListed(*w)) list_.AddItem(reinterpret_cast<std::intptr_t>(w), RowText(*w));
  }
  if (listWindow != nullptr) {
    SendMessageW(listWindow, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    // The list may have become shorter; a row past its end is not selected.
    if (selected >= 0 && selected < list_.GetCount()) list_.Select(selected);
    SendMessageW(listWindow, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(listWindow, nullptr, TRUE);
  }
}

WindowBase* WindowsDialog::SelectedWindow() const {
  if (list_.GetSelection() < 0) return nullptr;
  return reinterpret_cast<WindowBase*>(list_.GetSelectedData());
}

void WindowsDialog::BringSelfToTop() { BringToTop(Hwnd()); }

// Moves the window past the next listed one, not merely the next in the order; otherwise stepping
// over an unlisted window would leave the rows unchanged. At either end there is no such neighbour
// and nothing happens.
void WindowsDialog::MoveSelected(bool up) {
  WindowManager* manager = CurrentWindowManager();
  WindowBase* window = SelectedWindow();
  if (manager == nullptr || window == nullptr) return;
  WindowManager::OrderList& order = manager->WindowOrder();
  const auto listedNeighbour = [&order](WindowBase* from, bool before) {
    WindowBase* w = before ? order.Previous(from) : order.Next(from);
    while (w != nullptr && !IsListed(*w)) w = before ? order.Previous(w) : order.Next(w);
    return w;
  };
  // Taken before the move, because FillList puts the selection back on the old row, where the
  // neighbour now stands.
  const int row = list_.GetSelection();
  if (up) {
    WindowBase* predecessor = listedNeighbour(window, true);
    if (predecessor == nullptr) return;
    manager->MoveWindowInList(window, predecessor);
    FillList();
    list_.Select(row - 1);
  } else {
    WindowBase* successor = listedNeighbour(window, false);
    if (successor == nullptr) return;
    // The second argument is the window to be placed before. In the order A, x, B, C with x
    // unlisted, moving A down passes C and gives x, B, A, C; when B is last, the argument is null.
    manager->MoveWindowInList(window, order.Next(successor));
    FillList();
    list_.Select(row + 1);
  }
}

void WindowsDialog::OnControlEvent(int controlId, WidgetEvent&) {
  // Handled ahead of the selection check, since switching the screen needs no selected window.
  if (controlId == kScreenComboId) {
    switchScreen_(screens_.GetSelection());
    BringSelfToTop();
    return;
  }
  WindowBase* window = SelectedWindow();
  if (window == nullptr) return;
  switch (controlId) {
    case kShowId:
      window->Show();
      BringSelfToTop();
      FillList();
      break;
    case kHideId:
      window->Hide();
      FillList();
      break;
    case kToFrontId:
      BringToTop(window->Hwnd());
      BringSelfToTop();
      break;
    case kDeleteId: {
      // The main window is the program's own; it is not the user's to delete.
      WindowManager* manager = CurrentWindowManager();
      if (manager != nullptr && manager->mainWindow == window) break;
      // The row goes before the window it points to; the pointer fetched above still reaches the
      // window for the two steps that follow.
      list_.DeleteAt(list_.GetSelection());
      window->Hide();
      delete window;
      break;
    }
    case kMoveUpId:
      MoveSelected(true);
      break;
    case kMoveDownId:
      MoveSelected(false);
      break;
    default:
      break;
  }
}

bool ShowWindowsDialog(WindowBase* owner, WindowsDialog::ScreenSwitch switchScreen) {
  WindowsDialog dialog(std::move(switchScreen));
  return RunModalDialog(dialog, owner) != 0;
}
