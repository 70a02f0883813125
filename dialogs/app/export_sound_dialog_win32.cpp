/*
 * Fills a combo box and a check box from export settings and writes them back when the dialog is
 * accepted. The settings are held by reference and must outlive the dialog. The source resolution
 * and the caption have to be set before OnInitDialog, which reads them once; RunExportSoundDialog
 * keeps that order.
 */
#include "dialogs/app/export_sound_dialog.h"

#include <windows.h>

#include "dialogs/app/resolution_choices.h"
#include "gui/windows/remembered_position.h"

namespace {

RememberedPosition lastExportSoundDialogPosition;

}  // namespace

ExportSoundDialog::ExportSoundDialog(SoundExportSettings& settings) : ModalDialog(kResourceId), settings_(settings) {
  resolution_.Bind(*this, kResolutionId, 0);
  normalize_.Bind(*this, kNormalizeId, 0);
}

bool ExportSoundDialog::OnInitDialog() {
  lastExportSoundDialogPosition.MoveThere(Hwnd());
  if (!caption_.empty()) SetWindowTextW(static_cast<HWND>(Hwnd()), caption_.c_str());
  resolution_.Clear();
  // Rows are added in the order of ResolutionChoices(), because CanAccept uses the selected row as
  // an index into that list.
  for (const ResolutionChoice& row : ResolutionChoices()) resolution_.AddItem(ExportResolutionText(row, sourceBits_));
  resolution_.Select(ResolutionRowOf(settings_.bitResolution));
  normalize_.SetChecked(settings_.normalize);
  return true;
}

bool ExportSoundDialog::CanAccept() {
  settings_.bitResolution = ResolutionChoices()[static_cast<std::size_t>(resolution_.GetSelection())].code;
  settings_.normalize = normalize_.IsChecked();
  return true;
}

void ExportSoundDialog::OnEndDialog(int /*result*/) { lastExportSoundDialogPosition.Remember(Hwnd()); }

Point ExportSoundDialog::LastPosition() { return lastExportSoundDialogPosition.Position(); }

void ExportSoundDialog::ForgetLastPosition() { lastExportSoundDialogPosition.Forget(); }

bool RunExportSoundDialog(const std::wstring& caption, std::int32_t soundBits, SoundExportSettings& settings) {
  ExportSoundDialog dialog(settings);
  dialog.SetSourceResolution(soundBits);
  dialog.SetCaption(caption);
  return RunModalDialog(dialog) == IDOK;
}
