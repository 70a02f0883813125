/*
 * Fills four lists with the rows offered for the settings when the dialog opens, and on OK turns
 * the four selected positions into the choice the caller reads.
 */
#include "dialogs/app/import_hardware_definition_dialog.h"

#include <windows.h>

#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "gui/windows/remembered_position.h"

namespace {

// Shared by all instances of the dialog, so a position remembered at one closing is there for the
// next opening.
RememberedPosition lastImportHardwareDefinitionDialogPosition;

// Row 0 is selected after the rows are in, so CanAccept finds a selection even when the user
// touches nothing.
void Fill(ListBoxControl& list, const std::vector<std::wstring>& rows) {
  list.Clear();
  for (const std::wstring& row : rows) list.AddItem(0, row);
  list.Select(0);
}

}  // namespace

ImportHardwareDefinitionDialog::ImportHardwareDefinitionDialog(const InterfaceSettings& settings, AudioManager* audio)
    : ModalDialog(kResourceId), settings_(settings), audio_(audio) {
  midiInput_.Bind(*this, kMidiInputId, 0);
  midiOutput_.Bind(*this, kMidiOutputId, 0);
  audioInput_.Bind(*this, kAudioInputId, 0);
  audioOutput_.Bind(*this, kAudioOutputId, 0);
}

bool ImportHardwareDefinitionDialog::OnInitDialog() {
  lastImportHardwareDefinitionDialogPosition.MoveThere(Hwnd());
  const HardwareImportTexts texts{GetText(text_id::text_option_usedefaultfromfile),
                                  GetText(text_id::text_option_notconnected)};
  const HardwareImportRows rows = ListHardwareImportRows(settings_, audio_, texts);
  Fill(midiInput_, rows.midiInputs);
  Fill(midiOutput_, rows.midiOutputs);
  Fill(audioInput_, rows.audioInputs);
  Fill(audioOutput_, rows.audioOutputs);
  return true;
}

// Passes on positions, not texts, so they count only against the rows OnInitDialog listed. The
// choice is taken while the lists can still be read.
bool ImportHardwareDefinitionDialog::CanAccept() {
  choice_ = HardwareImportChoice(midiInput_.GetSelection(), midiOutput_.GetSelection(), audioInput_.GetSelection(),
                                 audioOutput_.GetSelection());
  return true;
}

void ImportHardwareDefinitionDialog::OnEndDialog(int) { lastImportHardwareDefinitionDialogPosition.Remember(Hwnd()); }
