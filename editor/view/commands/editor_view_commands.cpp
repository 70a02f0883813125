// The editor view's command handler: an id of the editor's range runs the
// handler the table names (which counts as handled even when it finds
// nothing to do); any other id goes to the track menu with the focus track.

#include "editor/view/commands/editor_command_context.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/commands/editor_command_table.h"
#include "editor/view/editor_view.h"
#include "model/tracks/track.h"

bool EditorView::ExecuteCommand(int id, int /*flags*/, std::intptr_t /*data*/) {
  using namespace editor_commands;
  const EditorCommand command = EditorCommandOf(id);
  if (command != EditorCommand::NotHandled) {
    RunFileCommand(*this, command, id) || RunViewCommand(*this, command, id) ||
        RunTransportCommand(*this, command, id) || RunSelectionCommand(*this, command, id) ||
        RunClipboardCommand(*this, command, id) || RunEditCommand(*this, command, id);
    return true;
  }
  const auto& trackMenu = GetEditorCommandServices().trackMenu;
  if (!trackMenu) return false;
  ObjectRef focus;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    focus.Set(GetFocusTrack(token));
  }
  return trackMenu(*this, id, focus);
}
