#pragma once
// A plain text control of a dialog (windows tree): the program writes its
// text, nothing else.

#include <string>

#include "gui/controls/control_wrapper.h"

class StaticTextControl : public ControlWrapper {
 public:
  explicit StaticTextControl(int controlId = 0, std::uint32_t flags = 0)
      : ControlWrapper(kControlOther, controlId, flags) {}

  // Sets the text and repaints the control without erasing; nothing
  // without a control window.
  void SetText(const std::wstring& text);
  std::wstring GetText() const;
};
