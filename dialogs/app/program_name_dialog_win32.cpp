/*
 * Fills one text field with the program name when the dialog opens and writes the field back when
 * the user accepts. The track is held through an ObjectRef and looked up again at each use, and
 * the read and write functions both accept a null track.
 */
#include "dialogs/app/program_name_dialog.h"

#include "dialogs/properties/property_fields.h"
#include "gui/windows/remembered_position.h"
#include "model/tracks/track.h"

namespace {

RememberedPosition lastProgramNameDialogPosition;

}  // namespace

ProgramNameDialog::ProgramNameDialog(Track& track, InstanceFinder find) : ModalDialog(kResourceId), find_(std::move(find)) {
  name_.Bind(*this, kNameId, 0);
  track_.Set(&track);
}

ProgramNameDialog::~ProgramNameDialog() { track_.Reset(); }

Track* ProgramNameDialog::CurrentTrack() const { return static_cast<Track*>(track_.Get()); }

bool ProgramNameDialog::OnInitDialog() {
  lastProgramNameDialogPosition.MoveThere(Hwnd());
  ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
  // Empty without an instance.
  WriteNameField(name_, ReadProgramName(shared, CurrentTrack(), find_));
  return true;
}

// Returns true whatever happened, so accepting goes ahead even when no instance was found and
// nothing was written.
bool ProgramNameDialog::CanAccept() {
  ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  WriteProgramName(exclusive, CurrentTrack(), find_, name_.GetText());
  return true;
}

void ProgramNameDialog::OnEndDialog(int /*result*/) { lastProgramNameDialogPosition.Remember(Hwnd()); }

Point ProgramNameDialog::LastPosition() { return lastProgramNameDialogPosition.Position(); }

void ProgramNameDialog::ForgetLastPosition() { lastProgramNameDialogPosition.Forget(); }
