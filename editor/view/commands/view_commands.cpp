// The view, profile and tool commands of an editor: the profile's follow
// switches, the linked edit and play cursors, the profile dialog, the tool
// choice, and the snap, nudge and shuffle ids that end here without effect
// when no region took them.

#include "editor/profiles/editor_profile.h"
#include "editor/view/commands/editor_command_context.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"

namespace editor_commands {

namespace {

constexpr int kFirstToolCommand = 33366;

}  // namespace

bool RunViewCommand(EditorView& view, EditorCommand command, int id) {
  EditorProfile* profile = view.Profile();
  switch (command) {
    case EditorCommand::FollowFocusTrack:
      if (profile != nullptr) profile->followFocusTrack = !profile->followFocusTrack;
      return true;
    case EditorCommand::FollowControlSurface:
      if (profile != nullptr) profile->followControlSurface = !profile->followControlSurface;
      return true;
    case EditorCommand::FollowPlayCursor:
      if (profile != nullptr) profile->followPlayCursor = !profile->followPlayCursor;
      return true;
    case EditorCommand::LinkCursors: {
      const EditorViewServices& settings = GetEditorViewServices();
      const EditorCommandServices& services = GetEditorCommandServices();
      if (settings.linkEditAndPlayCursor && services.setLinkEditAndPlayCursor)
        services.setLinkEditAndPlayCursor(!settings.linkEditAndPlayCursor());
      return true;
    }
    case EditorCommand::ProfileProperties:
      if (profile != nullptr) view.QueueProfileAction(3, profile);
      return true;
    case EditorCommand::Consumed: return true;
    case EditorCommand::Tool: view.SetTool(id - kFirstToolCommand + 1); return true;
    default: return false;
  }
}

}  // namespace editor_commands
