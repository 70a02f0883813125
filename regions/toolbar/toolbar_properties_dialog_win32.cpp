/*
 * Uses the list control itself as the store of the edited layout. Each command reads the control
 * into a ToolbarLayoutRows, lets the row functions change that copy and refills the control if
 * something changed. The toolbar is written through Apply alone, which both the Apply button and
 * CanAccept reach.
 */
#include "regions/toolbar/toolbar_properties_dialog.h"

#include <windows.h>

#include <memory>

#include "editor/profiles/toolbar_region_type.h"
#include "editor/view/region_properties_dialogs.h"
#include "gui/widgets/widget_event.h"
#include "regions/toolbar/toolbar_regions.h"

// The toolbar is held by reference and must outlive the dialog.
ToolbarRegionPropertiesDialog::ToolbarRegionPropertiesDialog(ToolbarRegionType& toolbar)
    : ModalDialog(kResourceId), toolbar_(toolbar) {
  apply_.Bind(*this, kApplyId, kControlDisabled);
  layout_.Bind(*this, kLayoutId, kControlMultiSelect | kControlEndRow | kControlFocusRepaint);
  elements_.Bind(*this, kElementsId, kControlMultiSelect | kControlFocusRepaint);
  height_.Bind(*this, kHeightId, kControlNumeric);
  height_.SetRange(0, kMaxHeight);
}

bool ToolbarRegionPropertiesDialog::OnInitDialog() {
  elements_.Reset();
  layout_.Reset();
  ShowLayout(LayoutRowsOf(toolbar_));
  layout_.AddToSelection(0);  // the empty row when the toolbar has no elements
  elements_.updating = 1;
  for (const ToolbarCatalogueEntry& entry : ToolbarCatalogue()) elements_.Append(entry);
  elements_.EndUpdate();
  elements_.AddToSelection(0);
  elements_.Select(0);
  // One field stands for both height limits: the lower one is shown, and Apply stores the entered
  // value as both.
  height_.SetValue(toolbar_.minHeight);
  // Comes after the filling, so the dialog opens with Apply disabled whatever the steps above did.
  apply_.SetEnabled(false);
  return true;
}

ToolbarLayoutRows ToolbarRegionPropertiesDialog::ReadLayout() const {
  ToolbarLayoutRows rows;
  const int count = layout_.GetCount();
  for (int i = 0; i < count; ++i) {
    rows.entries.push_back(layout_.EntryAt(i));
    rows.selected.push_back(layout_.IsSelected(i));
  }
  rows.current = layout_.GetSelection();
  return rows;
}

void ToolbarRegionPropertiesDialog::ShowLayout(const ToolbarLayoutRows& rows) {
  const HWND list = static_cast<HWND>(layout_.Hwnd());
  // The first visible row is read before Clear empties the list and set again once the rows are
  // back, so an edit does not lose the scroll position.
  const int top = list != nullptr ? static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0)) : 0;
  layout_.updating = 1;
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  layout_.Clear();
  for (const ToolbarCatalogueEntry* entry : rows.entries) layout_.Append(*entry);
  for (int i = 0; i < rows.Count(); ++i)
    if (rows.selected[static_cast<std::size_t>(i)]) layout_.AddToSelection(i);
  // A current row of -1 means none, so no row is made current then.
  if (rows.current >= 0) layout_.Select(rows.current);
  SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  layout_.EndUpdate();
}

void ToolbarRegionPropertiesDialog::Apply() {
  StoreToolbarLayout(toolbar_, ReadLayout(), static_cast<int>(height_.GetValue()));
}

bool ToolbarRegionPropertiesDialog::CanAccept() {
  Apply();
  return true;
}

void ToolbarRegionPropertiesDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  // A working copy: until ShowLayout runs, the commands below leave the control as it was.
  ToolbarLayoutRows rows = ReadLayout();
  bool changed = false;
  switch (controlId) {
    case kApplyId: Apply(); return;
    case kHeightId:
      // Editing the height only enables Apply; the value is read from the field when Apply runs.
      if (event.code == kEventEditBegins) apply_.SetEnabled(true);
      return;
    case kInsertId: changed = InsertCatalogueRows(rows, elements_.SelectedEntries()) > 0; break;
    case kMoveUpId: changed = MoveSelectedRows(rows, -1); break;
    case kMoveDownId: changed = MoveSelectedRows(rows, 1); break;
    case kRemoveId: changed = RemoveSelectedRows(rows); break;
    default: return;
  }
  // A command that did nothing, such as Remove without a selection, neither refills the list nor
  // enables Apply.
  if (!changed) return;
  ShowLayout(rows);
  apply_.SetEnabled(true);
}

void RegisterToolbarRegionDialog() {
  // The downcast relies on this factory being registered for the toolbar kind only.
  RegisterRegionPropertiesDialog(RegionKind::kToolbar, [](RegionType& descriptor) -> std::unique_ptr<ModalDialog> {
    return std::make_unique<ToolbarRegionPropertiesDialog>(static_cast<ToolbarRegionType&>(descriptor));
  });
}
