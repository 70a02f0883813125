/*
 * Moves a choice between the descriptor and two controls: opening fills them from the descriptor,
 * accepting reads them back and stores the result. Registration ties the dialog to the Format
 * region kind, whose descriptor must outlive the dialog because only a reference is kept.
 */
#include "regions/format/format_region_dialog.h"

#include <windows.h>

#include <memory>

#include "editor/profiles/format_region_type.h"
#include "editor/view/region_properties_dialogs.h"
#include "regions/format/format_region_choice.h"
#include "regions/format/format_regions.h"

FormatRegionPropertiesDialog::FormatRegionPropertiesDialog(FormatRegionType& region)
    : ModalDialog(kResourceId), region_(region) {
  height_.Bind(*this, kHeightId, kControlNumeric | kControlBuddy);
  height_.SetRange(0, kFormatHeightMax);
  // The order matters: index 0 is markers and 1 is tempo, as StoreFormatRegionChoice reads it.
  for (const wchar_t* kind : {L"Marker events", L"Tempo events"}) show_.AddItem(kind);
  show_.Bind(*this, kShowId, 0);
}

bool FormatRegionPropertiesDialog::OnInitDialog() {
  const FormatRegionChoice choice = FormatRegionChoiceOf(region_);
  height_.SetValue(choice.height);
  SendMessageW(static_cast<HWND>(show_.Hwnd()), CB_SETCURSEL, static_cast<WPARAM>(choice.show), 0);
  return true;
}

bool FormatRegionPropertiesDialog::CanAccept() {
  // CB_GETCURSEL gives -1 without a selection, which is then stored as markers.
  const int show = static_cast<int>(SendMessageW(static_cast<HWND>(show_.Hwnd()), CB_GETCURSEL, 0, 0));
  StoreFormatRegionChoice(region_, {static_cast<int>(height_.GetValue()), show});
  return true;
}

void RegisterFormatRegionDialog() {
  RegisterRegionPropertiesDialog(RegionKind::kFormat, [](RegionType& descriptor) -> std::unique_ptr<ModalDialog> {
    return std::make_unique<FormatRegionPropertiesDialog>(static_cast<FormatRegionType&>(descriptor));
  });
}
