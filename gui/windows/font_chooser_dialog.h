#pragma once
// The system's font dialog run as a modal dialog of the program (windows
// tree), listing scalable screen fonts only; it picks a face name.

#include <string>

#include "gui/windows/modal_dialog.h"

struct tagLOGFONTW;

class FontChooserDialog : public ModalDialog {
 public:
  FontChooserDialog() : ModalDialog(0) {}

  // 1 when the user confirmed a font (faceName holds its face); 0 when
  // cancelled, faceName unchanged. Size, weight and style are not taken.
  int RunLoop() override;

  const tagLOGFONTW* initialFont = nullptr;  // the font to start with, or none
  std::wstring faceName;
};
