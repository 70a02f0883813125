/*
 * Finds the window first, then binds it to the object under the exclusive lock Open requires.
 */
#include "pages/windows/stickie_note_opener.h"

#include "core/project_lock.h"
#include "pages/windows/stickie_note_window.h"

void OpenStickieNote(DatabaseObject* object) {
  StickieNoteWindow* window = StickieNoteWindow::FirstOrNew();
  if (window == nullptr) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  window->Open(hold, object);
}
