#pragma once
// The "Notes Region Properties" dialog (windows tree): it shows a Notes
// descriptor's settings and stores the user's answer into it on OK
// (StoreNotesRegionChoice).

#include <array>

#include "gui/controls/check_box_control.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"
#include "regions/notes/notes_region_choice.h"

class NotesRegionType;

class NotesRegionPropertiesDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1003;
  static constexpr int kMinHeightId = 2429;
  static constexpr int kMaxHeightId = 2428;
  static constexpr int kContrastId = 2426;
  static constexpr int kGhostOpacityId = 2424;
  // In the order of NotesRegionChoice::looks.
  static constexpr std::array<int, kNotesRegionLookFlags> kLookIds{2425, 2420, 2430, 2427, 2417, 2432};
  static constexpr int kDoubleClickDeleteId = 2423;
  static constexpr int kPencilCloneId = 2431;
  // In the order of NotesRegionChoice::actions.
  static constexpr std::array<int, kNotesRegionActions> kActionIds{2418, 2433, 2421, 2413, 2419,
                                                                   2434, 2422, 2414, 2415, 2416};

  explicit NotesRegionPropertiesDialog(NotesRegionType& region);

  bool OnInitDialog() override;
  bool CanAccept() override;

 private:
  NotesRegionType& region_;
  EditControl minHeight_;
  EditControl maxHeight_;
  EditControl contrast_;
  EditControl ghostOpacity_;
  std::array<CheckBoxControl, kNotesRegionLookFlags> looks_;
  CheckBoxControl doubleClickDelete_;
  CheckBoxControl pencilClone_;
  std::array<ComboBoxControl, kNotesRegionActions> actions_;
};

// Makes it the dialog of every Notes descriptor (nothing in the host tree).
void RegisterNotesRegionDialog();
