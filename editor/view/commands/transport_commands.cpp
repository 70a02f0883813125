// The cursor and transport commands of an editor, all on the play object:
// the play position to the selection's start or end, the play target,
// starting and stopping, and locating by grid lines and locate points.

#include <algorithm>

#include "editor/view/commands/editor_command_context.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "engine/transport/transport_controller.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

namespace editor_commands {

namespace {

// The selection's start or end in view time: the range when there is one,
// else the selected events (the first one's position, or the largest end).
bool SelectionBoundary(EditorView& view, LockToken& token, Sequence& object, bool end, std::int64_t& position) {
  if (object.HasTimeSelection()) {
    position = view.ToViewTime(token, end ? object.GetSelectionEnd() : object.GetSelectionStart());
    return true;
  }
  EventEditScope scope(token, object);
  Event* first = FirstSelectedEvent(scope);
  if (first == nullptr) return false;
  std::int64_t at = first->position;
  if (end)
    for (Event* e = first; e != nullptr; e = NextSelectedEvent(scope, e)) at = std::max(at, e->End());
  position = view.ToViewTime(token, at);
  return true;
}

bool IsPlaying(const Sequence& object) {
  const EditorViewServices& services = GetEditorViewServices();
  return services.isPlaying ? services.isPlaying(object) : object.IsPlaying();
}

}  // namespace

bool RunTransportCommand(EditorView& view, EditorCommand command, int /*id*/) {
  if (command < EditorCommand::CursorToSelectionStart || command > EditorCommand::LocateNextPoint) return false;
  TransportController* transport = Transport();
  if (transport == nullptr) return true;
  const bool exclusive = command == EditorCommand::CursorToSelectionStart ||
                         command == EditorCommand::CursorToSelectionEnd || command >= EditorCommand::LocatePreviousGrid;
  ProjectLockGuard token(exclusive ? ProjectLockGuard::Mode::Exclusive : ProjectLockGuard::Mode::Shared);
  Sequence* play = PlayObject(view, token);
  if (play == nullptr) return true;
  TransportView* transportView = &view.AsTransportView();
  switch (command) {
    case EditorCommand::CursorToSelectionStart:
    case EditorCommand::CursorToSelectionEnd: {
      Sequence* shown = view.GetEditedObject(token);
      std::int64_t position = 0;
      if (shown != nullptr &&
          SelectionBoundary(view, token, *shown, command == EditorCommand::CursorToSelectionEnd, position))
        transport->SetPosition(play, position);
      break;
    }
    case EditorCommand::SelectPlayTarget: transport->SelectPlayTarget(token, play); break;
    case EditorCommand::StartOrStop:
      if (IsPlaying(*play))
        transport->Stop(token, play, transportView);
      else
        transport->TogglePlay(token, play, true);
      break;
    case EditorCommand::Stop: transport->Stop(token, play, transportView); break;
    case EditorCommand::Play: transport->TogglePlay(token, play, true); break;
    case EditorCommand::LocatePreviousGrid: transport->LocateBackward(token, play, false, transportView); break;
    case EditorCommand::LocateNextGrid: transport->LocateForward(token, play, false, transportView); break;
    case EditorCommand::LocatePreviousPoint: transport->LocateBackward(token, play, true, transportView); break;
    case EditorCommand::LocateNextPoint: transport->LocateForward(token, play, true, transportView); break;
    default: break;
  }
  return true;
}

}  // namespace editor_commands
