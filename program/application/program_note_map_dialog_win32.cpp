/*
 * Installs the function that the Notes pane calls to open its Note Map dialog. The function builds
 * the dialog under the shared project lock, releases the lock, connects the file pickers and the
 * error report, and then runs it modally.
 */
#include "program/application/program_note_map_dialog.h"

#include <memory>

#include "program/application/application.h"
#include "dialogs/app/file_dialog_preset.h"
#include "dialogs/edit/note_map_dialog.h"
#include "gui/widgets/widget.h"
#include "gui/widgets/widget_window.h"
#include "gui/windows/window_base.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/notes/note_map_dialog_seam.h"

// The installed function keeps a reference to the application, which therefore has to outlive its
// use.
void InstallNoteMapDialogRunner(Application& application) {
  SetNoteMapDialogRunner([&application](const NoteMapDialogRequest& request) {
    std::unique_ptr<NoteMapDialog> dialog;
    {
      // The block ends before the dialog runs, so the project is not locked while the user works
      // in it.
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      if (request.track == nullptr || request.object == nullptr) return;
      dialog = std::make_unique<NoteMapDialog>(token, *request.track, *request.object);
    }
    if (request.noteNames != nullptr) dialog->SetDefaultNames(*request.noteNames);
    dialog->SetInitialNote(request.startNote);
    dialog->chooseLoadPath = [&application] { return application.FilePresets().LoadNoteMap(); };
    dialog->chooseSavePath = [&application] { return application.FilePresets().SaveNoteMap(); };
    dialog->reportError = [&application](const std::wstring& text) { application.QueueMessage(text, true); };
    // The dialog runs with a null owner when the request names no widget, or when the widget's
    // window is not a WindowBase.
    WindowBase* owner = request.owner != nullptr ? dynamic_cast<WindowBase*>(request.owner->Window()) : nullptr;
    RunModalDialog(*dialog, owner);
  });
}
