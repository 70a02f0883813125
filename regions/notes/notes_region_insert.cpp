// Insert in the Notes pane: the selected notes duplicated after the
// selection's end, walked on past every existing note of the same number
// they would overlap; with nothing selected one new note at the object's
// start on the middle visible row. Ctrl alone snaps to whole notes, Shift
// alone does not snap.
#include <algorithm>
#include <vector>

#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/timeline/grid.h"
#include "regions/notes/notes_edit_actions.h"
#include "regions/notes/notes_region.h"

namespace {

// Snapping of an inserted block: on or off, with its grid code, through
// the outer object when nested.
struct InsertSnap {
  const EditorView* view = nullptr;
  const Sequence* owner = nullptr;
  bool on = false;
  int code = 0;

  std::int64_t Down(LockToken& token, std::int64_t time) const {
    if (!on) return time;
    return view->FromViewTime(token, SnapToGridFloor(owner, view->ToViewTime(token, time), code));
  }
  std::int64_t Up(LockToken& token, std::int64_t time) const {
    if (!on) return time;
    return view->FromViewTime(token, SnapToGridCeil(owner, view->ToViewTime(token, time), code));
  }
};

}  // namespace

void NotesRegion::InsertNotes(int modifiers) {
  const EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = EditedObject(token);
  if (object == nullptr || view == nullptr || rows_.count <= 0) return;
  InsertSnap snap{view, view->GetOuterObject() != nullptr ? view->GetOuterObject() : object,
                  view->SnapEnabled(), view->Grid()};
  if (modifiers == kKeyCtrl) {
    snap.on = true;
    snap.code = grid_code::kStraight;
  } else if (modifiers == kKeyShift) {
    snap.on = false;
  }
  std::vector<NoteEvent*> copies;
  for (Event* e = object->FirstEvent(); e != nullptr; e = object->NextEvent(e)) {
    if (!e->IsNote() || !e->IsSelected()) continue;
    if (rows_.noteToRow[static_cast<NoteEvent*>(e)->note & 0x7F] < 0) continue;
    copies.push_back(static_cast<NoteEvent*>(Event::CloneWithoutBundle(e)));
  }
  std::int64_t blockStart = 0;
  std::int64_t blockEnd = 0;
  if (!copies.empty()) {
    const std::int64_t first = snap.Down(token, copies.front()->position);
    std::int64_t last = 0;
    for (const NoteEvent* c : copies) last = std::max(last, c->End());
    last = snap.Up(token, last);
    for (NoteEvent* c : copies) c->position += last - first;
    blockStart = last;
    blockEnd = last + (last - first);
  } else {
    const int top = RowOfY(0);
    const int bottom = RowOfY(RectRef().height - 1);
    auto* note = CreateEventOf<NoteEvent>();
    note->position = snap.Up(token, 0);
    note->note = static_cast<std::uint8_t>(rows_.rowToNote[static_cast<std::size_t>((top + bottom) / 2)]);
    note->length = GridCodeToLength(view->Grid());
    note->velocity = kNewNoteVelocity;
    note->releaseVelocity = kNewNoteReleaseVelocity;
    copies.push_back(note);
    blockStart = note->position;
    blockEnd = note->End();
  }
  // The block walks on past the existing notes its notes would overlap.
  for (const Event* e = object->FirstEvent(); e != nullptr && e->position < blockEnd; e = object->NextEvent(e)) {
    if (!e->IsNote() || e->End() <= blockStart) continue;
    const auto& existing = static_cast<const NoteEvent&>(*e);
    for (const NoteEvent* c : copies) {
      if (c->note != existing.note || c->position >= existing.End() || existing.position >= c->End()) continue;
      const std::int64_t shift = snap.Up(token, existing.End()) - c->position;
      for (NoteEvent* moved : copies) moved->position += shift;
      blockStart += shift;
      blockEnd += shift;
      break;
    }
  }
  for (NoteEvent* c : copies) c->flags |= event_flags::kSelected;
  {
    EventEditScope scope(token, *object);
    scope.Begin();
    scope.DeselectAll();
    scope.Commit();
  }
  const bool single = copies.size() == 1;
  NoteEvent* only = single ? copies.front() : nullptr;
  if (only != nullptr) AuditionNote(*only);
  const int noteNumber = only != nullptr ? only->note : -1;
  object->PerformAction(token, MakeNewEventsAction(std::vector<Event*>(copies.begin(), copies.end())));
  ScrollToShow(token, blockStart, blockEnd, noteNumber);
}
