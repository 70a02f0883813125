/*
 * Carries a property dialog from opening to closing: place it, Load, set the focus, Store on
 * acceptance, and remember the place at the end.
 */
#include "dialogs/properties/property_dialog.h"

#include "dialogs/properties/property_fields.h"
#include "gui/windows/remembered_position.h"

PropertyDialog::PropertyDialog(int resourceId, RememberedPosition& classPosition)
    : ModalDialog(resourceId), position_(classPosition) {}

bool PropertyDialog::OnInitDialog() {
  position_.MoveThere(Hwnd());
  {
    ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
    Load(shared);
  }
  ControlWrapper* field = startFocus >= 0 ? StartField(startFocus) : nullptr;
  // True leaves the focus to the system; false keeps it on the field focused here.
  if (field == nullptr || !field->IsAttached()) return true;
  FocusField(*field);
  return false;
}

bool PropertyDialog::CanAccept() {
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  Store(exclusive);
  return true;
}

void PropertyDialog::OnEndDialog(int /*result*/) { position_.Remember(Hwnd()); }
