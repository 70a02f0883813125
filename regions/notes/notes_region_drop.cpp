// Drops on the Notes pane's note area: a note sequence dragged from the
// project, or Standard MIDI Files from the shell, become notes of the
// edited sequence from the drop time on, the lowest note on the row under
// the pointer (Alt keeps the note numbers). The hover marks the drop's
// span and auditions the row's note.
#include <fmt/format.h>
#include <fmt/xchar.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/compound_action.h"
#include "actions/midiimport/midi_file_import.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/views/drag_helper.h"
#include "gui/widgets/widget_event.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/sequences/sequence.h"
#include "regions/notes/dropped_notes.h"
#include "regions/notes/notes_edit_actions.h"
#include "regions/notes/notes_region.h"
#include "storage/midifiles/midi_file.h"
#include "storage/midifiles/midi_file_header.h"

namespace {

// Theme colour 4, resolved when drawn.
constexpr ColorValue kDropFeedbackColor = 0x04000000;
constexpr int kFileMarkerWidth = 5;
constexpr int kDropAuditionVelocity = 100;

bool IsPlainNoteSequence(const DatabaseObject* object) {
  return object != nullptr && object->GetType() == ObjectType::Sequence &&
         static_cast<const Sequence*>(object)->GetKind() == SequenceKind::Notes;
}

Sequence* FirstNoteSequence(const DatabaseObject& root) {
  for (DatabaseObject* o = root.FindFirst(ObjectType::Sequence); o != nullptr; o = DatabaseObject::FindNext(&root, o))
    if (IsPlainNoteSequence(o)) return static_cast<Sequence*>(o);
  return nullptr;
}

void DeselectAll(LockToken& token, Sequence& object) {
  EventEditScope scope(token, object);
  scope.Begin();
  scope.DeselectAll();
  scope.Commit();
}

}  // namespace

struct NotesRegion::DropPlan {
  bool accepted = false;
  bool files = false;
  Rect feedback;
  std::int64_t time = 0;
  // The note the lowest dropped note lands on; -1 keeps the numbers.
  int targetNote = -1;
  ObjectRef sequence;
};

void NotesRegion::PlanDrop(LockToken& token, const WidgetEvent& event, DropPlan& plan) const {
  const DragHelper* helper = GetTimelineServices().drag;
  const EditorView* view = View();
  Sequence* object = EditedObject(token);
  if (helper == nullptr || view == nullptr || !IsPlainNoteSequence(object)) return;
  if (event.x < 0 || event.x >= RectRef().width - view->ScrollBarSize() || event.y < 0 || event.y >= RectRef().height)
    return;
  plan.time = view->FromViewTime(token, SnapTime(token, view->ColumnTime(event.x), false));
  const bool alt = (event.flags & kEventAlt) != 0;
  plan.targetNote = alt || rows_.count <= 0 ? -1 : NoteAtY(event.y);
  const int x0 = view->ObjectTimeToXClamped(token, plan.time);
  const int row = RowOfY(event.y);
  const int bottom = alt || rows_.count <= 0 ? RectRef().height : (row + 1) * metrics_.Pitch() - verticalScroll_ + 1;
  plan.feedback = {x0, 0, kFileMarkerWidth, bottom};
  if (helper->Objects().size() == 1) {
    DatabaseObject* dragged = helper->Objects().front()->Get();
    if (!IsPlainNoteSequence(dragged)) return;
    const std::int64_t end = plan.time + static_cast<Sequence*>(dragged)->GetEndPosition();
    int width = view->ObjectTimeToXClamped(token, end) - x0 + 1;
    if (width != 0 && end < view->GetObjectVisibleEnd()) --width;
    plan.feedback.width = width;
    plan.sequence.Set(dragged);
    plan.accepted = true;
    return;
  }
  for (std::size_t i = 0; i < helper->Files().size(); ++i) {
    if (helper->FileKinds()[i] != kDraggedMidiFile) continue;
    plan.files = true;
    plan.accepted = true;
    return;
  }
}

int NotesRegion::OnDragOver(WidgetEvent& event, bool drop, int /*allowedEffects*/) {
  DropPlan plan;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    PlanDrop(token, event, plan);
    if (plan.accepted && !drop) {
      DrawDragFeedback(plan.feedback, kDropFeedbackColor);
      // The row's note sounds as the hover reaches it.
      if (auditionMode_ && plan.targetNote >= 0 && plan.targetNote != LastAuditionedNote() && OuterTrack() != nullptr)
        TimelineRegion::AuditionNote(token, 0, kHeldAuditionLength, plan.targetNote, kDropAuditionVelocity,
                                     kNewNoteReleaseVelocity);
      return kDragCopy;
    }
  }
  StopAudition();
  ReleaseHighlight();
  if (!plan.accepted) return kDragRefuse;
  if (plan.files)
    DropFiles(plan);
  else
    DropSequence(plan);
  return kDragCopy;
}

void NotesRegion::OnDragLeave() {
  StopAudition();
  ReleaseHighlight();
}

void NotesRegion::DropSequence(const DropPlan& plan) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = EditedObject(token);
  auto* source = static_cast<Sequence*>(plan.sequence.Get());
  if (object == nullptr || !IsPlainNoteSequence(source)) return;
  std::vector<Event*> copies = DroppedNoteCopies(*source, plan.time, plan.targetNote);
  if (copies.empty()) return;
  DeselectAll(token, *object);
  std::unique_ptr<EditAction> action = MakeNewEventsAction(std::move(copies));
  action->SetName(fmt::format(L"Drop '{}'", source->GetName()));
  object->PerformAction(token, std::move(action));
}

void NotesRegion::DropFiles(const DropPlan& plan) {
  const DragHelper* helper = GetTimelineServices().drag;
  if (helper == nullptr) return;
  // The files are taken now: the drag may be cleared while the drop runs.
  const std::vector<std::wstring> files = helper->Files();
  const std::vector<std::int32_t> kinds = helper->FileKinds();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = EditedObject(token);
  Project* project = object != nullptr ? dynamic_cast<Project*>(object->GetProject()) : nullptr;
  if (project == nullptr) return;
  CompoundAction* compound = nullptr;
  bool started = false;
  int dropped = 0;
  std::wstring firstName;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (kinds[i] != kDraggedMidiFile) continue;
    MidiFile file(files[i]);
    if (!IsStandardMidiFile(file)) continue;
    // The import builds a whole arrangement in a folder of its own; only
    // the notes of its first note sequence are kept.
    auto folder = std::make_unique<Folder>();
    std::vector<Event*> copies;
    std::wstring name;
    if (Succeeded(MidiFileImport(file).Import(token, *project, *folder, true))) {
      if (const Sequence* imported = FirstNoteSequence(*folder)) {
        copies = DroppedNoteCopies(*imported, plan.time, plan.targetNote);
        name = imported->GetName();
      }
    }
    folder.release()->Delete(token);
    if (copies.empty()) continue;
    if (!started) {
      // One undo step for all the files (none kept when the history keeps
      // nothing).
      compound = PerformCompoundAction(*object, token);
      started = true;
      DeselectAll(token, *object);
    }
    if (!CompoundAction::PerformAndAppendTo(compound, token, *object, MakeNewEventsAction(std::move(copies)))) continue;
    if (++dropped == 1) firstName = name;
  }
  if (compound == nullptr) return;
  compound->SetName(dropped == 1 ? fmt::format(L"Drop '{}'", firstName) : fmt::format(L"Drop {} files", dropped));
}
