// Presses on the Notes pane's key column with the select or pencil tool:
// the header click action the descriptor gives the tool and modifiers
// selects the key's notes, auditions the key while the button is held
// (sliding plays each key reached), enters a note at the play position at
// the release (step entry, optionally advancing the position), deletes the
// note sounding there, or steps the play position by a grid step.
#include <algorithm>

#include "actions/events/delete_events_action.h"
#include "actions/events/new_event_action.h"
#include "editor/profiles/notes_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/widgets/widget_event.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"
#include "regions/notes/key_column_clicks.h"
#include "regions/notes/notes_region.h"

namespace {

// Handles a press on the key column from the button going down to its release. OnKeyColumnClick
// finishes the delete and position actions at once, while selecting may continue into an audition.
// An audition fills keyPress_ and captures the mouse; DragKeyColumn then updates the key and
// velocity there, and ReleaseKeyColumn reads them to enter a note, so the press has to come first.
// Play positions are in view time and are converted to the edited object's time before they are
// compared with its events.
constexpr int kDrumRowButtons = 3;

// Tests a range of enumerators, so the audition actions must stay contiguous, from kAudition to
// kAddNoteAdvance.
bool IsAuditionAction(NotesHeaderAction action) {
  return action >= NotesHeaderAction::kAudition && action <= NotesHeaderAction::kAddNoteAdvance;
}

}  // namespace

bool NotesRegion::IsInKeyColumn(Point point) const noexcept {
  return point.x >= keyColumnX_ && point.x < keyColumnX_ + keyColumnWidth_ && point.y >= 0 &&
         point.y + verticalScroll_ < ContentHeight();
}

// In drum mode the row's three buttons take part of the width: a column of 100 with buttons of 20
// leaves 40 for the velocity scale. The width passed on is at least 1, however narrow the column
// is.
int NotesRegion::KeyVelocityAt(int x) const noexcept {
  int width = keyColumnWidth_;
  if (drumMode_) width -= kDrumRowButtons * ButtonSize();
  return KeyColumnVelocity(x - keyColumnX_, std::max(1, width));
}

// The transport service's position takes precedence when one is installed; otherwise the owner's
// stored position is used. Without an owner the result is 0.
std::int64_t NotesRegion::PlayPosition(LockToken& token) const {
  Sequence* owner = RangeOwner(token);
  if (owner == nullptr) return 0;
  const auto& position = GetTimelineServices().transportPosition;
  return position ? position(token, *owner) : owner->playPosition.load();
}

void NotesRegion::MovePlayPosition(LockToken& token, std::int64_t position, std::int64_t delta) {
  EditorView* view = View();
  Sequence* owner = RangeOwner(token);
  if (view == nullptr || owner == nullptr) return;
  std::int64_t target = position + delta;
  // Stepping forward across the loop end goes to the loop start and drops the overshoot: with a
  // loop of 0 to 65536, a step of 8192 from 61440 lands on 0, not 4096. A position already at or
  // past the loop end is not wrapped.
  if (delta > 0 && owner->IsLoopEnabled() && position < owner->GetLoopEnd() && target >= owner->GetLoopEnd())
    target = owner->GetLoopStart();
  // The position does not go back beyond the edited object's start, which is time 0 in its own
  // time.
  if (view->FromViewTime(token, target) < 0) target = view->ToViewTime(token, 0);
  if (const auto& locate = GetTimelineServices().locate) {
    // An installed service is called even for an unchanged target. The fallback signals only a
    // real change.
    locate(*owner, target);
  } else if (owner->playPosition.exchange(target) != target) {
    owner->PlayPositionChanged.Emit();
  }
}

void NotesRegion::OnKeyColumnClick(WidgetEvent& event) {
  const Point point{event.x, event.y};
  EditorView* view = View();
  const NotesHeaderAction action = HeaderActionFor(Settings(), CurrentTool(), event.flags);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = EditedObject(token);
  if (view == nullptr || object == nullptr || rows_.count <= 0 || action == NotesHeaderAction::kNone) return;
  const int key = NoteAtY(point.y);
  const std::int64_t step = GridCodeToLength(view->Grid());
  switch (action) {
    case NotesHeaderAction::kSelect:
    case NotesHeaderAction::kSelectAdd:
    case NotesHeaderAction::kSelectToggle:
    case NotesHeaderAction::kAuditionSelect:
    case NotesHeaderAction::kAuditionSelectAdd:
    case NotesHeaderAction::kAuditionSelectToggle:
      SelectKeyNotes(token, *object, key, action);
      break;
    case NotesHeaderAction::kDeleteNote:
    case NotesHeaderAction::kDeleteNoteAdvance: {
      const std::int64_t position = PlayPosition(token);
      const std::int64_t p = view->FromViewTime(token, position);
      // A negative time means the play position lies before the object, where no note can be
      // sounding.
      if (p >= 0) {
        for (Event* e = object->FirstEvent(); e != nullptr && e->position <= p; e = object->NextEvent(e)) {
          // A note counts as sounding from its start up to, but not including, its end.
          if (!e->IsNote() || static_cast<NoteEvent*>(e)->note != key || p >= e->End()) continue;
          object->PerformAction(token, DeleteEventsAction::FromEvent(e));
          // Only the first match is deleted, and leaving here keeps the walk from stepping on from
          // the deleted event.
          break;
        }
      }
      // The position read before the deletion is used, and it advances even when no note was
      // found.
      if (action == NotesHeaderAction::kDeleteNoteAdvance) MovePlayPosition(token, position, step);
      return;
    }
    case NotesHeaderAction::kAdvance:
      MovePlayPosition(token, PlayPosition(token), step);
      return;
    case NotesHeaderAction::kRewind:
      MovePlayPosition(token, PlayPosition(token), -step);
      return;
    default:
      break;
  }
  // Plain selection ends here. A press left of the keys can still select, but does not audition.
  if (!IsAuditionAction(action) || point.x < keyColumnX_) return;
  const int velocity = KeyVelocityAt(point.x);
  StartKeyAudition(token, key, velocity);
  const std::int64_t pressTime = view->FromViewTime(token, PlayPosition(token));
  keyPress_.note = key;
  keyPress_.velocity = velocity;
  keyPress_.pressTime = pressTime;
  // Before the object's start the key still sounds, but the stored action is cleared so that the
  // release enters no note.
  keyPress_.action = pressTime >= 0 ? action : NotesHeaderAction::kNone;
  dragMode = notes_drag::kKeyColumn;
  SetDragging(true);
  SetCapture();
  SetDragOrigin(point);
}

// The plain variants deselect everything first, the add variants only add the key's notes, and the
// toggle variants flip each of them. Notes on other keys keep their state in the last two.
void NotesRegion::SelectKeyNotes(LockToken& token, Sequence& object, int key, NotesHeaderAction action) {
  EventEditScope scope(token, object);
  scope.Begin();
  const bool only = action == NotesHeaderAction::kSelect || action == NotesHeaderAction::kAuditionSelect;
  const bool toggle = action == NotesHeaderAction::kSelectToggle || action == NotesHeaderAction::kAuditionSelectToggle;
  if (only) scope.DeselectAll();
  for (Event* e = object.FirstEvent(); e != nullptr; e = object.NextEvent(e)) {
    if (!e->IsNote() || static_cast<NoteEvent*>(e)->note != key) continue;
    scope.SetSelected(e, toggle ? !e->IsSelected() : true);
  }
  scope.Commit();
}

// Without an outer track nothing sounds and the start time is left alone, which StopKeyAudition
// reads as no key audition when it is 0.
void NotesRegion::StartKeyAudition(LockToken& token, int key, int velocity) {
  if (OuterTrack() == nullptr) return;
  // Held while the button is: the longest audition, released with the
  // capture.
  TimelineRegion::AuditionNote(token, 0, kHeldAuditionLength, key, velocity, kNewNoteReleaseVelocity);
  keyPress_.auditionStartMs = NowMs();
}

void NotesRegion::DragKeyColumn(Point point) {
  if (rows_.count <= 0) return;
  const int key = NoteAtY(point.y);
  // Moving sideways on one key neither plays it again nor changes the velocity.
  if (key == keyPress_.note) return;
  // The release enters the last key reached, with the velocity taken there, but still at the time
  // of the original press.
  keyPress_.note = key;
  keyPress_.velocity = KeyVelocityAt(std::max(point.x, keyColumnX_));
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  StartKeyAudition(token, key, keyPress_.velocity);
}

void NotesRegion::ReleaseKeyColumn() {
  const NotesHeaderAction action = keyPress_.action;
  if (action != NotesHeaderAction::kAddNote && action != NotesHeaderAction::kAddNoteAdvance) return;
  EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = EditedObject(token);
  if (view == nullptr || object == nullptr) return;
  const std::int64_t now = PlayPosition(token);
  // A press at 4096 and a release at 6144 give a length of 2048. If the position did not move, the
  // length is one grid step; if it went backwards, as after a jump, no note is entered.
  const std::int64_t played = view->FromViewTime(token, now) - keyPress_.pressTime;
  if (played < 0) return;
  const std::int64_t length = played > 0 ? played : GridCodeToLength(view->Grid());
  const std::int64_t start = keyPress_.pressTime;
  std::int64_t end = start + length;
  // The new note must not overlap another on its key. For a note from 100 to 200, an existing one
  // at 150 cuts the end to 150, while one from 80 to 120 sets the end to 100, leaving nothing to
  // enter. Stopping at the first hit relies on position order.
  for (const Event* e = object->FirstEvent(); e != nullptr && e->position < end; e = object->NextEvent(e)) {
    if (!e->IsNote() || static_cast<const NoteEvent*>(e)->note != keyPress_.note) continue;
    if (start <= e->position) {
      end = e->position;
      break;
    }
    if (start < e->End()) {
      end = start;
      break;
    }
  }
  if (start < end) {
    auto* note = CreateEventOf<NoteEvent>();
    note->position = start;
    note->length = end - start;
    note->note = static_cast<std::uint8_t>(keyPress_.note);
    note->velocity = static_cast<std::uint8_t>(keyPress_.velocity);
    note->releaseVelocity = kNewNoteReleaseVelocity;
    object->PerformAction(token, std::make_unique<NewEventAction>(note, false, true));
    ScrollToShow(token, start, end, keyPress_.note);
  }
  // Advances only if the position stood still while the key was held, since otherwise it has
  // already moved on. The step is taken even when an overlap kept the note out.
  if (played == 0 && action == NotesHeaderAction::kAddNoteAdvance) MovePlayPosition(token, now, length);
}

void NotesRegion::StopKeyAudition() {
  if (keyPress_.auditionStartMs == 0) {
    StopAudition();
    return;
  }
  // The note sounds at least its shortest time.
  const std::uint32_t elapsed = NowMs() - keyPress_.auditionStartMs;
  keyPress_.auditionStartMs = 0;
  // A short tap passes on the rest of the minimum time, multiplied by 1000: with a minimum of 100,
  // a release after 30 gives 70000. Otherwise it passes 0.
  StopAudition(elapsed < kShortestKeyAuditionMs ? (kShortestKeyAuditionMs - elapsed) * 1000 : 0);
}
