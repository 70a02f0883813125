/*
 * Connects the controls of two property dialogs to the choice structs. Opening a dialog reads one
 * snapshot of the descriptor into the controls, and accepting it builds a new choice from them.
 * Clamping, comparing and signalling are left to the store functions, so CanAccept never refuses
 * an answer.
 */
#include "regions/basic/region_properties_dialogs.h"

#include <windows.h>

#include <string>

#include "editor/profiles/scrollbar_region_type.h"
#include "editor/profiles/space_region_type.h"
#include "regions/basic/region_choices.h"

SpaceRegionPropertiesDialog::SpaceRegionPropertiesDialog(SpaceRegionType& region)
    : ModalDialog(kResourceId), region_(region) {
  height_.Bind(*this, kHeightId, kControlNumeric | kControlBuddy);
  height_.SetRange(kSpaceHeightMin, kSpaceHeightMax);
  // Items are added in fill order, so a list index equals the SpaceFill value; the selection calls
  // below rely on this.
  for (int fill = 0; fill < kSpaceFillCount; ++fill) fill_.AddItem(std::wstring(SpaceFillName(static_cast<SpaceFill>(fill))));
  fill_.Bind(*this, kFillId, 0);
  drag_.Bind(*this, kDragId, 0);
}

bool SpaceRegionPropertiesDialog::OnInitDialog() {
  const SpaceRegionChoice choice = SpaceRegionChoiceOf(region_);
  height_.SetValue(choice.height);
  SendMessageW(static_cast<HWND>(fill_.Hwnd()), CB_SETCURSEL, static_cast<WPARAM>(choice.fill), 0);
  drag_.SetChecked(choice.useAsDrag);
  return true;
}

bool SpaceRegionPropertiesDialog::CanAccept() {
  // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected; StoreSpaceRegionChoice turns
  // that into fill 0.
  const int selection = static_cast<int>(SendMessageW(static_cast<HWND>(fill_.Hwnd()), CB_GETCURSEL, 0, 0));
  StoreSpaceRegionChoice(region_, {static_cast<int>(height_.GetValue()), selection, drag_.IsChecked()});
  return true;
}

ScrollbarRegionPropertiesDialog::ScrollbarRegionPropertiesDialog(ScrollbarRegionType& region)
    : ModalDialog(kResourceId), region_(region) {
  zoomFull_.Bind(*this, kZoomFullId, 0);
  zoomSelection_.Bind(*this, kZoomSelectionId, 0);
  zoomSlider_.Bind(*this, kZoomSliderId, 0);
}

bool ScrollbarRegionPropertiesDialog::OnInitDialog() {
  const ScrollbarRegionChoice choice = ScrollbarRegionChoiceOf(region_);
  zoomFull_.SetChecked(choice.showZoomFull);
  zoomSelection_.SetChecked(choice.showZoomSelection);
  zoomSlider_.SetChecked(choice.showZoomSlider);
  return true;
}

bool ScrollbarRegionPropertiesDialog::CanAccept() {
  // The braces fill the struct by position, so the three flags must keep the order of its fields.
  StoreScrollbarRegionChoice(region_, {zoomFull_.IsChecked(), zoomSelection_.IsChecked(), zoomSlider_.IsChecked()});
  return true;
}
