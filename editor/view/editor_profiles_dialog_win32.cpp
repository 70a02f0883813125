/*
 * Shows the profile list as rows and applies each button to it at once through the row helpers. A
 * helper returns the row to select, and a row of 0 or more fills the list again from the profiles.
 */
#include "editor/view/editor_profiles_dialog.h"

#include <windows.h>

#include "app/setup/editor_profile_rows.h"
#include "editor/view/editor_profile_dialog.h"

EditorProfilesDialog::EditorProfilesDialog(EditorProfileList& profiles)
    : ModalDialog(kResourceId), profiles_(profiles) {
  list_.Bind(*this, kListId, kControlEndRow);
  editProfile = [this](EditorProfile& profile) {
    EditorProfilePropertiesDialog dialog(profile);
    RunModalDialog(dialog, this);
  };
}

bool EditorProfilesDialog::OnInitDialog() {
  position.MoveThere(Hwnd());
  FillList(0);
  return true;
}

void EditorProfilesDialog::OnEndDialog(int /*result*/) { position.Remember(Hwnd()); }

void EditorProfilesDialog::FillList(int select) {
  const HWND list = static_cast<HWND>(list_.Hwnd());
  // Clearing the list loses its scroll position, so the first visible row is saved here and put
  // back before the selection is set.
  const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
  list_.updating = 1;
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  list_.Clear();
  for (std::size_t i = 0; i < profiles_.Count(); ++i)
    list_.AddItem(reinterpret_cast<std::intptr_t>(&profiles_.At(i)), EditorProfileRowText(profiles_.At(i)));
  SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  // A negative row falls back to the first one.
  list_.Select(select < 0 ? 0 : select);
  list_.EndUpdate();
}

void EditorProfilesDialog::OnControlEvent(int controlId, WidgetEvent& /*event*/) {
  const int row = list_.GetSelection();
  int select = -1;
  switch (controlId) {
    case kInsertId: select = InsertNewProfileAtRow(profiles_, row); break;
    case kCopyId: select = CopyProfileAtRow(profiles_, row); break;
    case kDeleteId: select = DeleteProfileAtRow(profiles_, row); break;
    case kMoveUpId: select = MoveProfileAtRow(profiles_, row, -1); break;
    case kMoveDownId: select = MoveProfileAtRow(profiles_, row, 1); break;
    case kPropertiesId:
      if (EditorProfile* profile = ProfileAtRow(profiles_, row); profile != nullptr && editProfile) {
        editProfile(*profile);
        // The properties dialog changes regions at once, even if it is cancelled afterwards, so
        // the rows are refreshed whatever its result.
        select = row;
      }
      break;
    default: return;
  }
  if (select >= 0) FillList(select);
}
