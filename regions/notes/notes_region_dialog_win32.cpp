/*
 * Binds the dialog's controls to their resource ids, fills them from a Notes descriptor and writes
 * the answer back on acceptance. Both directions go through a NotesRegionChoice, so the dialog
 * doesn't touch the descriptor's settings directly. The constructor prepares ranges and list
 * texts, OnInitDialog loads the values, and CanAccept gathers and stores them. The descriptor is
 * held by reference and must outlive the dialog.
 */
#include "regions/notes/notes_region_dialog.h"

#include <windows.h>

#include <memory>
#include <string>

#include "editor/profiles/notes_region_type.h"
#include "editor/view/region_properties_dialogs.h"

NotesRegionPropertiesDialog::NotesRegionPropertiesDialog(NotesRegionType& region)
    : ModalDialog(kResourceId), region_(region) {
  // One table pairs each number field with its id and upper limit, so the two heights share one
  // limit and the two percentages another.
  for (auto [edit, id, maximum] : {std::tuple{&minHeight_, kMinHeightId, kNotesRegionHeightMax},
                                   std::tuple{&maxHeight_, kMaxHeightId, kNotesRegionHeightMax},
                                   std::tuple{&contrast_, kContrastId, kNotesRegionPercentMax},
                                   std::tuple{&ghostOpacity_, kGhostOpacityId, kNotesRegionPercentMax}}) {
    edit->Bind(*this, id, kControlNumeric | kControlBuddy);
    edit->SetRange(0, maximum);
  }
  // The index ties control, id and choice entry together, so the id arrays must keep the order of
  // the choice's arrays.
  for (std::size_t i = 0; i < looks_.size(); ++i) looks_[i].Bind(*this, kLookIds[i], 0);
  doubleClickDelete_.Bind(*this, kDoubleClickDeleteId, 0);
  pencilClone_.Bind(*this, kPencilCloneId, 0);
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    // A combo's position in its list is the stored value, so reordering these texts would change
    // what saved choices mean.
    for (std::wstring_view text : IsNotesEventAction(i) ? NotesEventActionTexts() : NotesHeaderActionTexts())
      actions_[i].AddItem(std::wstring(text));
    actions_[i].Bind(*this, kActionIds[i], 0);
  }
}

bool NotesRegionPropertiesDialog::OnInitDialog() {
  const NotesRegionChoice choice = NotesRegionChoiceOf(region_);
  minHeight_.SetValue(choice.minHeight);
  maxHeight_.SetValue(choice.maxHeight);
  contrast_.SetValue(choice.keyboardContrast);
  ghostOpacity_.SetValue(choice.ghostEventOpacity);
  for (std::size_t i = 0; i < looks_.size(); ++i) looks_[i].SetChecked(choice.looks[i]);
  doubleClickDelete_.SetChecked(choice.doubleClickDelete);
  pencilClone_.SetChecked(choice.pencilToolClone);
  // The selection is set by message on the combo's window, which therefore has to exist by now.
  for (std::size_t i = 0; i < actions_.size(); ++i)
    SendMessageW(static_cast<HWND>(actions_[i].Hwnd()), CB_SETCURSEL, static_cast<WPARAM>(choice.actions[i]), 0);
  return true;
}

bool NotesRegionPropertiesDialog::CanAccept() {
  NotesRegionChoice choice;
  choice.minHeight = static_cast<int>(minHeight_.GetValue());
  choice.maxHeight = static_cast<int>(maxHeight_.GetValue());
  choice.keyboardContrast = static_cast<int>(contrast_.GetValue());
  choice.ghostEventOpacity = static_cast<int>(ghostOpacity_.GetValue());
  for (std::size_t i = 0; i < looks_.size(); ++i) choice.looks[i] = looks_[i].IsChecked();
  choice.doubleClickDelete = doubleClickDelete_.IsChecked();
  choice.pencilToolClone = pencilClone_.IsChecked();
  for (std::size_t i = 0; i < actions_.size(); ++i)
    choice.actions[i] = static_cast<int>(SendMessageW(static_cast<HWND>(actions_[i].Hwnd()), CB_GETCURSEL, 0, 0));
  // The whole choice is stored in one call after every control has been read. Nothing is rejected
  // here, so acceptance always goes through.
  StoreNotesRegionChoice(region_, choice);
  return true;
}

void RegisterNotesRegionDialog() {
  // The cast relies on the registration: this factory is registered for the Notes kind alone.
  RegisterRegionPropertiesDialog(RegionKind::kNotes, [](RegionType& descriptor) -> std::unique_ptr<ModalDialog> {
    return std::make_unique<NotesRegionPropertiesDialog>(static_cast<NotesRegionType&>(descriptor));
  });
}
