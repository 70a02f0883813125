#pragma once
// The "Export to Sound File" dialog (windows tree): the resolution of the
// file, each row telling whether it converts the sound's own, and whether
// the audio is normalized. OK stores both into the export settings, Cancel
// leaves them. Where the user left it is remembered for the run.

#include <cstdint>
#include <string>

#include "app/filework/sound_export_copy.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/combo_box_control.h"
#include "gui/windows/modal_dialog.h"

class ExportSoundDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1071;
  static constexpr int kResolutionId = 2333;
  static constexpr int kNormalizeId = 2334;

  explicit ExportSoundDialog(SoundExportSettings& settings);

  // The exported sound's resolution code (0 until set).
  void SetSourceResolution(std::int32_t bits) { sourceBits_ = bits; }
  // Replaces the template's caption when not empty.
  void SetCaption(std::wstring caption) { caption_ = std::move(caption); }

  bool OnInitDialog() override;
  bool CanAccept() override;
  void OnEndDialog(int result) override;

  const ComboBoxControl& Resolutions() const { return resolution_; }
  const CheckBoxControl& Normalize() const { return normalize_; }

  static Point LastPosition();
  static void ForgetLastPosition();

 private:
  SoundExportSettings& settings_;
  std::int32_t sourceBits_ = 0;
  std::wstring caption_;
  ComboBoxControl resolution_;
  CheckBoxControl normalize_;
};

// The export hook of the program: the dialog with the caption and the
// sound's resolution; true for OK.
bool RunExportSoundDialog(const std::wstring& caption, std::int32_t soundBits, SoundExportSettings& settings);
