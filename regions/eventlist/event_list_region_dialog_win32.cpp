/*
 * Shows the Event List's settings in a Windows dialog and stores the answer. The constructor binds
 * the controls and sets their ranges, OnInitDialog fills them from the descriptor, and CanAccept
 * reads them back through StoreEventListChoice. The descriptor is held by reference and must
 * outlive the dialog.
 */
#include "regions/eventlist/event_list_region_dialog.h"

#include <windows.h>

#include <memory>

#include "editor/profiles/event_list_region_type.h"
#include "editor/view/region_properties_dialogs.h"
#include "regions/eventlist/event_list_choice.h"
#include "regions/eventlist/event_list_regions.h"

EventListRegionPropertiesDialog::EventListRegionPropertiesDialog(EventListRegionType& region)
    : ModalDialog(kResourceId), region_(region) {
  minHeight_.Bind(*this, kMinHeightId, kControlNumeric | kControlBuddy);
  maxHeight_.Bind(*this, kMaxHeightId, kControlNumeric | kControlBuddy);
  for (EditControl* height : {&minHeight_, &maxHeight_}) height->SetRange(0, kEventListHeightMax);
  // The order is part of the stored setting: an item's index is the number kept as the mode.
  for (const wchar_t* mode : {L"Value", L"Bar", L"Value & Bar"}) percentMode_.AddItem(mode);
  percentMode_.Bind(*this, kPercentModeId, 0);
  barWidth_.Bind(*this, kBarWidthId, kControlNumeric | kControlBuddy);
  barWidth_.SetRange(kEventListBarWidthMin, kEventListBarWidthMax);
}

bool EventListRegionPropertiesDialog::OnInitDialog() {
  const EventListChoice choice = EventListChoiceOf(region_);
  minHeight_.SetValue(choice.minHeight);
  maxHeight_.SetValue(choice.maxHeight);
  SendMessageW(static_cast<HWND>(percentMode_.Hwnd()), CB_SETCURSEL, static_cast<WPARAM>(choice.percentMode), 0);
  barWidth_.SetValue(choice.barWidth);
  return true;
}

bool EventListRegionPropertiesDialog::CanAccept() {
  // Without a selection this is CB_ERR (-1), which StoreEventListChoice turns into 0.
  const int mode = static_cast<int>(SendMessageW(static_cast<HWND>(percentMode_.Hwnd()), CB_GETCURSEL, 0, 0));
  StoreEventListChoice(region_, {static_cast<int>(minHeight_.GetValue()), static_cast<int>(maxHeight_.GetValue()),
                                 mode, static_cast<int>(barWidth_.GetValue())});
  // No answer is refused; values that do not fit are adjusted while they are stored.
  return true;
}

void RegisterEventListRegionDialog() {
  RegisterRegionPropertiesDialog(RegionKind::kEventList, [](RegionType& descriptor) -> std::unique_ptr<ModalDialog> {
    // The cast relies on this kind being created only with an EventListRegionType descriptor.
    return std::make_unique<EventListRegionPropertiesDialog>(static_cast<EventListRegionType&>(descriptor));
  });
}
