/*
 * Keeps the item texts in a vector and mirrors each change to the combo box when one is attached.
 * Attach replays the vector into a new control. Indices agree between the two only if the combo
 * box does not sort (CBS_SORT), since CB_ADDSTRING would then place items elsewhere.
 */
#include "gui/controls/combo_box_control.h"

#include <windows.h>

void ComboBoxControl::Attach(void* hwnd) {
  ControlWrapper::Attach(hwnd);
  if (hwnd == nullptr) return;
  ApplyWindowFont();
  HWND combo = static_cast<HWND>(hwnd);
  // Emptied first, so attaching to a control that already has items does not double them.
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const std::wstring& item : items_) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

void ComboBoxControl::AddItem(std::wstring text) {
  items_.push_back(std::move(text));
  // The text was moved into the vector, so the string is read from there.
  if (Hwnd() != nullptr)
    SendMessageW(static_cast<HWND>(Hwnd()), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items_.back().c_str()));
}

void ComboBoxControl::InsertItem(int index, std::wstring text) {
  if (index < 0 || index > static_cast<int>(items_.size())) return;
  if (index == static_cast<int>(items_.size())) {
    AddItem(std::move(text));
    return;
  }
  auto at = items_.insert(items_.begin() + index, std::move(text));
  if (Hwnd() != nullptr)
    SendMessageW(static_cast<HWND>(Hwnd()), CB_INSERTSTRING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(at->c_str()));
}

void ComboBoxControl::Clear() {
  items_.clear();
  if (Hwnd() != nullptr) SendMessageW(static_cast<HWND>(Hwnd()), CB_RESETCONTENT, 0, 0);
}

void ComboBoxControl::Select(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size()) || Hwnd() == nullptr) return;
  SendMessageW(static_cast<HWND>(Hwnd()), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int ComboBoxControl::GetSelection() const {
  if (Hwnd() == nullptr) return 0;
  const int selection = static_cast<int>(SendMessageW(static_cast<HWND>(Hwnd()), CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL returns CB_ERR (-1) without a selection, so a result of 0 does not prove that the
  // first item is selected.
  return selection < 0 ? 0 : selection;
}

std::wstring ComboBoxControl::GetItemText(int index) const {
  if (index < 0 || index >= static_cast<int>(items_.size())) return {};
  return items_[static_cast<std::size_t>(index)];
}
