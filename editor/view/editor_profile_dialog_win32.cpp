/*
 * Connects the dialog's controls to one profile. Button events reach OnControlEvent, where row
 * helpers change the profile by list row, and the list is then filled again from the profile with
 * the row they return selected. Inserting and editing go through chooseNewRegion and editRegion,
 * two replaceable callbacks which the constructor points at this dialog's own menu and region
 * dialog. Region changes act on the profile directly, while the name is written in CanAccept.
 */
#include "editor/view/editor_profile_dialog.h"

#include <windows.h>

#include <iterator>
#include <memory>
#include <string>

#include "editor/profiles/profile_region_rows.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/region_properties_dialogs.h"
#include "gui/windows/popup_menu.h"

namespace {

// The insert menu's texts by type id (from 1), and the kinds with a
// separator above them.
constexpr const wchar_t* kInsertTexts[] = {L"Space",  L"Toolbar", L"Timeline Ruler", L"Navigator", L"Scrollbar",
                                           L"Format", L"Tracks",  L"Embedded Editor", L"Mixer",    L"Notes",
                                           L"Velocity", L"Curve", L"Channels",        L"Event List"};
// Yields the groups 1-2, 3-5, 6-9 and 10-11, after which 12, 13 and 14 each stand alone.
constexpr bool SeparatorBefore(int kind) { return kind == 3 || kind == 6 || kind == 10 || kind >= 12; }

}  // namespace

EditorProfilePropertiesDialog::EditorProfilePropertiesDialog(EditorProfile& profile)
    : ModalDialog(kResourceId), profile_(profile) {
  name_.Bind(*this, kNameId, 0);
  list_.Bind(*this, kRegionListId, kControlEndRow);
  chooseNewRegion = [this](const Rect& button) { return ShowInsertMenu(button); };
  editRegion = [this](RegionType& region) { return RunRegionDialog(region); };
}

bool EditorProfilePropertiesDialog::OnInitDialog() {
  position.MoveThere(Hwnd());
  const HWND name = static_cast<HWND>(name_.Hwnd());
  SetWindowTextW(name, profile_.Name().c_str());
  // The range 0 to -1 selects the whole name, so typing replaces it.
  SendMessageW(name, EM_SETSEL, 0, -1);
  FillList(0);
  return true;
}

bool EditorProfilePropertiesDialog::CanAccept() {
  profile_.SetName(name_.GetText());
  return true;
}

void EditorProfilePropertiesDialog::OnEndDialog(int /*result*/) { position.Remember(Hwnd()); }

void EditorProfilePropertiesDialog::FillList(int select) {
  const HWND list = static_cast<HWND>(list_.Hwnd());
  list_.updating = 1;
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  list_.Clear();
  const RegionTypeList& regions = profile_.Regions();
  // Each row carries its region's address, so rows must be filled again after regions are added,
  // removed or moved.
  for (RegionType* region = regions.First(); region != nullptr; region = regions.Next(region))
    list_.AddItem(reinterpret_cast<std::intptr_t>(region), region->DisplayName());
  list_.Select(select);
  list_.EndUpdate();
}

int EditorProfilePropertiesDialog::ShowInsertMenu(const Rect& button) {
  PopupMenu menu;
  for (int kind = 1; kind <= static_cast<int>(std::size(kInsertTexts)); ++kind) {
    if (SeparatorBefore(kind)) menu.AddSeparator();
    // Kinds count from 1 and the table from 0: kind 3 takes text 2, "Timeline Ruler", and gets id
    // 33459.
    menu.AddItemLiteral(kFirstInsertCommand + kind, kInsertTexts[kind - 1]);
  }
  return TrackPopupMenuBelow(menu, button, 1);
}

bool EditorProfilePropertiesDialog::RunRegionDialog(RegionType& region) {
  std::unique_ptr<ModalDialog> dialog = RegionPropertiesDialogFactory(region);
  return dialog != nullptr && RunModalDialog(*dialog, this) == IDOK;
}

void EditorProfilePropertiesDialog::InsertNew() {
  const int row = SelectedRow();
  Rect button{};
  GetControlPosition(kInsertId, button);
  const int chosen = chooseNewRegion ? chooseNewRegion(button) : 0;
  // Without a choice the id is 0 and the factory is asked for kind -33456; a null result ends the
  // insert below.
  std::unique_ptr<RegionType> region = RegionTypeFactoryById(chosen - kFirstInsertCommand);
  // The region is edited before the profile gets it, so cancelling its dialog destroys it and
  // leaves the profile unchanged.
  if (region == nullptr || !editRegion || !editRegion(*region)) return;
  const int at = InsertRegionAtRow(profile_, row, std::move(region));
  if (at >= 0) FillList(at);
}

void EditorProfilePropertiesDialog::EditSelected() {
  const int row = SelectedRow();
  RegionType* region = RegionAtRow(profile_, row);
  if (region == nullptr || !editRegion || !editRegion(*region)) return;
  // Editing keeps the order, so refreshing this row's text is enough.
  list_.SetItem(row, region->DisplayName());
}

void EditorProfilePropertiesDialog::OnControlEvent(int controlId, WidgetEvent& /*event*/) {
  // Stays negative when a helper reports no row, and the list is then left as it is.
  int select = -1;
  switch (controlId) {
    case kInsertId: InsertNew(); return;
    case kPropertiesId: EditSelected(); return;
    case kCopyId: select = CopyRegionAtRow(profile_, SelectedRow()); break;
    case kDeleteId: select = DeleteRegionAtRow(profile_, SelectedRow()); break;
    case kMoveUpId: select = MoveRegionAtRow(profile_, SelectedRow(), -1); break;
    case kMoveDownId: select = MoveRegionAtRow(profile_, SelectedRow(), 1); break;
    default: return;
  }
  if (select >= 0) FillList(select);
}
