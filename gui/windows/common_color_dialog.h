#pragma once
// The system's colour dialog run as a modal dialog of the program (windows
// tree), opened fully with the colour given, at its remembered position,
// with sixteen custom colours kept in the setup file.

#include <array>
#include <cstdint>

#include "gui/windows/modal_dialog.h"

class CommonColorDialog : public ModalDialog {
 public:
  explicit CommonColorDialog(WindowClassRecord* cls = nullptr);

  // 1 on OK (color is then the chosen one), else 0.
  int RunLoop() override;
  bool LoadPlacement(IniFile& ini, std::string_view section) override;
  bool SavePlacement(IniFile& ini, std::string_view section) override;

  std::uint32_t color = 0;  // a COLORREF
  std::array<std::uint32_t, 16> customColors{};
};
