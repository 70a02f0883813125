/*
 * Keeps a list of dialog resource ids and turns it into child dialogs of the window that owns the
 * tab control. The ids can arrive before or after the control: SetPages stores them and tries at
 * once, and Attach makes the pages when ids are already waiting. CreatePages tears down the old
 * pages, builds the new ones disabled and leaves it to ShowPage to enable one. An index means the
 * same in pageIds_, pages_ and the tabs.
 */
#include "gui/controls/dialog_page_set.h"

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "gui/widgets/window_application.h"
#include "gui/windows/dialog_proc.h"
#include "gui/windows/window_base.h"

namespace {

HWND AsHwnd(void* hwnd) { return static_cast<HWND>(hwnd); }

void InsertTab(HWND tabs, int index, const std::wstring& text) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  std::wstring copy = text;
  item.pszText = copy.data();
  SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

DialogPageSet::~DialogPageSet() { Clear(); }

void DialogPageSet::Attach(void* hwnd) {
  ControlWrapper::Attach(hwnd);
  if (hwnd == nullptr) {
    // The dialog is going and its pages with it.
    pages_.clear();
    // The ids are kept, so attaching to a new control makes the pages again.
    currentPage_ = -1;
    return;
  }
  ApplyWindowFont();
  if (!pageIds_.empty()) CreatePages();
}

void DialogPageSet::SetPages(std::vector<int>& pageIds) {
  pageIds_ = std::move(pageIds);
  pageIds.clear();
  CreatePages();
}

void DialogPageSet::DestroyPages() {
  if (pages_.empty()) return;
  HWND tabs = AsHwnd(Hwnd());
  if (tabs != nullptr) {
    // The wrappers bound on a page let go of its controls.
    if (WindowBase* window = Window())
      for (ControlWrapper* w = window->Controls().First(); w != nullptr; w = window->Controls().Next(w))
        for (void* page : pages_)
          if (page != nullptr && w->IsAttached() && IsChild(AsHwnd(page), AsHwnd(w->Hwnd()))) w->Attach(nullptr);
    // By now the wrappers are detached but still linked to the window, so they can be attached
    // again to the controls of new pages.
    for (void* page : pages_)
      if (page != nullptr) DestroyWindow(AsHwnd(page));
    SendMessageW(tabs, TCM_DELETEALLITEMS, 0, 0);
  }
  pages_.clear();
  currentPage_ = -1;
}

void DialogPageSet::CreatePages() {
  DestroyPages();
  HWND tabs = AsHwnd(Hwnd());
  WindowBase* window = Window();
  if (tabs == nullptr || pageIds_.empty() || window == nullptr) return;
  const bool tabItems = (Flags() & kControlNoTabItems) == 0;
  // One tab first, so that the display area is measured with a row of tabs.
  if (tabItems) InsertTab(tabs, 0, L"");
  for (int id : pageIds_) {
    // A resource id has 16 bits, so higher bits are dropped here only: 0x10065 loads dialog 0x65,
    // while GetDialogText below gets the full id.
    HWND page = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id & 0xFFFF),
                                   AsHwnd(window->Hwnd()), &PageDialogProc, reinterpret_cast<LPARAM>(this));
    // A page that could not be made keeps its slot as null, or later pages would slip out of step
    // with their tabs.
    pages_.push_back(page);
    if (page == nullptr) continue;
    // Only the page shown takes input and a place in the tab order.
    SetWindowLongW(page, GWL_STYLE, GetWindowLongW(page, GWL_STYLE) | WS_DISABLED);
    window->AttachControls(page);
  }
  if (tabItems) {
    SendMessageW(tabs, TCM_DELETEALLITEMS, 0, 0);
    WindowApplication& app = CurrentWindowApplication();
    for (std::size_t i = 0; i < pageIds_.size(); ++i)
      InsertTab(tabs, static_cast<int>(i), app.GetDialogText(pageIds_[i]));
  }
  // With no tab selected the answer is -1, which equals currentPage_ after DestroyPages, so
  // ShowPage returns at once.
  if (!pages_.empty()) ShowPage(static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)));
}

void DialogPageSet::ShowPage(int index) {
  if (pages_.empty() || index == currentPage_) return;
  if (currentPage_ >= 0 && currentPage_ < static_cast<int>(pages_.size())) {
    HWND page = AsHwnd(pages_[static_cast<std::size_t>(currentPage_)]);
    if (page != nullptr) {
      HWND focus = GetFocus();
      // The focus must move while the page is still visible and enabled, or it would be left
      // inside a hidden page.
      if (focus != nullptr && (focus == page || IsChild(page, focus))) SetFocus(AsHwnd(Hwnd()));
      SetWindowLongW(page, GWL_STYLE, GetWindowLongW(page, GWL_STYLE) | WS_DISABLED);
      ShowWindow(page, SW_HIDE);
    }
    currentPage_ = -1;
  }
  if (index >= 0 && index < static_cast<int>(pages_.size())) {
    HWND page = AsHwnd(pages_[static_cast<std::size_t>(index)]);
    if (page != nullptr) {
      ShowWindow(page, SW_SHOW);
      SetWindowLongW(page, GWL_STYLE, GetWindowLongW(page, GWL_STYLE) & ~WS_DISABLED);
    }
    currentPage_ = index;
  }
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so this does not come back as another page change.
  if (Hwnd() != nullptr) SendMessageW(AsHwnd(Hwnd()), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DialogPageSet::Clear() {
  pageIds_.clear();
  // With no ids left, CreatePages destroys the pages and tabs and then returns before making new
  // ones.
  CreatePages();
}

void* DialogPageSet::FindPageControl(int controlId) const {
  for (void* page : pages_)
    if (page != nullptr)
      if (HWND control = GetDlgItem(AsHwnd(page), controlId)) return control;
  return nullptr;
}
