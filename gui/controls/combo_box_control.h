#pragma once
// A combo box (windows tree) whose items the wrapper keeps, so that it can
// be filled before its dialog exists and keeps them across re-binding.

#include <string>
#include <vector>

#include "gui/controls/control_wrapper.h"

class ComboBoxControl : public ControlWrapper {
 public:
  explicit ComboBoxControl(int controlId = 0, std::uint32_t flags = 0)
      : ControlWrapper(kControlComboBox, controlId, flags) {}

  // Fills the control with the items and selects the first.
  void Attach(void* hwnd) override;
  void AddItem(std::wstring text);
  // An index equal to the item count appends.
  void InsertItem(int index, std::wstring text);
  // Empties the list (the wrapper's items too).
  void Clear();
  // Selects the item; nothing for an index out of range.
  void Select(int index);
  // 0 without a selection or without a control.
  int GetSelection() const;
  // Empty for an index out of range.
  std::wstring GetItemText(int index) const;
  const std::vector<std::wstring>& Items() const { return items_; }

 private:
  std::vector<std::wstring> items_;
};
