// The selection commands: a time range over the edited object, or events
// picked by position, track, length, overlap or kind. Each runs in an edit
// scope under the exclusive lock; selecting events clears the range.

#include <algorithm>
#include <vector>

#include "editor/view/commands/editor_command_context.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/timeline/grid.h"
#include "model/tracks/track.h"

namespace editor_commands {

namespace {

// These two commands set the range on the object directly; the others go through SelectEvents and
// its edit scope.
bool SetsRange(EditorCommand command) {
  return command == EditorCommand::SelectAllRange || command == EditorCommand::SelectRangeFromCursor;
}

// Clears the selection first, so that exactly the events of this kind end up selected. The caller
// has begun the scope and commits it.
void SelectKind(EventEditScope& scope, Sequence& object, EventKind kind) {
  scope.DeselectAll();
  for (Event* e = object.FirstEvent(); e != nullptr; e = object.NextEvent(e))
    if (e->Kind() == kind) scope.SetSelected(e, true);
}

// Every case runs between Begin and Commit, including those that find nothing to act on, so a case
// must break rather than return.
void SelectEvents(EditorView& view, LockToken& token, Sequence& object, EditorCommand command) {
  EventEditScope scope(token, object);
  scope.Begin();
  switch (command) {
    case EditorCommand::SelectAllEvents: scope.SelectAll(); break;
    case EditorCommand::SelectEventsFromCursor: scope.SelectFrom(PlayPositionInObject(view, token)); break;
    case EditorCommand::SelectAllOnTrack:
      // Without a focus track the selection is left as it was, not cleared.
      if (Track* focus = view.GetFocusTrack(token)) scope.SelectOnTracks({focus});
      break;
    case EditorCommand::ResetSelection: scope.DeselectAll(); break;
    case EditorCommand::InvertSelection: scope.InvertSelection(); break;
    case EditorCommand::SelectShorterThanGrid: scope.SelectShorterThan(GridCodeToLength(view.Grid())); break;
    case EditorCommand::SelectLongerThanGrid: scope.SelectLongerThan(GridCodeToLength(view.Grid())); break;
    case EditorCommand::SelectOverlapping:
      // Overlaps are looked for only when an arrangement is edited; for other objects the command
      // changes nothing.
      if (view.GetEditedArrangement(token) != nullptr) scope.SelectOverlapping();
      break;
    case EditorCommand::SelectEventsInSegment: {
      // Both bounds are copied before the call, because selecting events clears the range they
      // come from.
      const std::int64_t start = object.GetSelectionStart(), end = object.GetSelectionEnd();
      scope.SelectRange(start, end);
      break;
    }
    case EditorCommand::SelectAllMarkers: SelectKind(scope, object, EventKind::Marker); break;
    case EditorCommand::SelectAllTempo: SelectKind(scope, object, EventKind::Tempo); break;
    default: break;
  }
  scope.Commit();
}

}  // namespace

// Returns true for its own commands even when no object is edited, and false only for those
// outside the enum range, whose order this test depends on.
bool RunSelectionCommand(EditorView& view, EditorCommand command, int /*id*/) {
  if (command < EditorCommand::SelectAllRange || command > EditorCommand::SelectAllTempo) return false;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = view.GetEditedObject(token);
  if (object == nullptr) return true;
  if (!SetsRange(command)) {
    SelectEvents(view, token, *object, command);
    return true;
  }
  const std::int64_t end = object->GetEndPosition();
  if (command == EditorCommand::SelectAllRange) {
    object->SetSelectionRange(token, 0, end);
  } else if (const std::int64_t from = PlayPositionInObject(view, token); from < end) {
    // With an end of 4000, a cursor at 1000 selects 1000 to 4000 and one at -200 selects 0 to
    // 4000. At 4000 or later nothing would lie in between, so the existing range is kept.
    object->SetSelectionRange(token, std::max<std::int64_t>(from, 0), end);
  }
  return true;
}

}  // namespace editor_commands
