// The Notes pane's ghost notes as targets: an Alt click on empty note area
// over a ghost note edits that note's sequence event. An editor of its own
// switches to the event and keeps its visible range; an embedded editor
// makes the event the arrangement's focus event, which its host follows.
#include "editor/view/editor_view.h"
#include "gui/scrolling/scroll_input.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "regions/notes/notes_region.h"

GhostNoteRules NotesRegion::GhostRules(LockToken& token) const {
  GhostNoteRules rules;
  rules.editedSource = EditedObject(token);
  if (const EditorView* view = View()) {
    rules.editedStart = view->OuterEventStart();
    rules.editedEnd = view->OuterEventEnd();
    rules.editedOffset = view->OuterEventOffset();
  }
  rules.drumMode = drumMode_;
  rules.hideMuted = Settings().hideMutedGhostNotes;
  return rules;
}

bool NotesRegion::SwitchToGhostNote(WidgetEvent& event) {
  const Point point{event.x, event.y};
  EditorView* view = View();
  if (view == nullptr || (event.flags & kEventAlt) == 0 || !ghostMode_ || !IsInNoteArea(point) || rows_.count <= 0)
    return false;
  // Only the release of the Alt press itself (not of a later one).
  if (CurrentScrollInput().LeftPressCount() != altPressCount_) return false;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* arrangement = const_cast<Arrangement*>(OuterArrangement(token));
  if (arrangement == nullptr) return false;
  UpdateHover(token, point);
  if (hoverNote_ != nullptr) return false;
  SourceEvent* target = GhostEventAt(*arrangement, view->ColumnTime(point.x), NoteAtY(point.y), GhostRules(token));
  if (target == nullptr) return false;
  if (view->IsEmbedded()) {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.DeselectAll();
    scope.SetSelected(target, true);
    scope.SetFocusEvent(target);
    scope.Commit();
    return true;
  }
  const std::int64_t start = view->GetVisibleStart(), end = view->GetVisibleEnd();
  view->SetEditedObject(token, arrangement, target);
  view->SetTimeRange(start, end);
  return true;
}
