#pragma once
// A check box or radio button (windows tree).

#include <string>

#include "gui/controls/control_wrapper.h"

class CheckBoxControl : public ControlWrapper {
 public:
  explicit CheckBoxControl(int controlId = 0, std::uint32_t flags = 0, ControlKind kind = kControlCheckBox)
      : ControlWrapper(kind, controlId, flags) {}

  bool IsChecked() const override;
  // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
  void SetCheck(int state);
  void SetChecked(bool checked) override { SetCheck(checked ? 1 : 0); }
  // At most 255 characters.
  std::wstring GetText() const;
};
