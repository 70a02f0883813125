/*
 * Creates markers and tempo events and puts them into an object as named actions. The interactive
 * path checks the place and builds the event under a shared lock, releases it, runs the dialog,
 * then takes the exclusive lock to insert. InsertMarkerAt skips the dialog and works under its
 * caller's lock. Until an action takes it, a new event belongs to the code that made it, which
 * must insert or delete it.
 */
#include "regions/format/format_new_events.h"

#include <memory>

#include "actions/events/new_event_action.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"

namespace {

constexpr std::size_t kNameCapacity = 33;  // 32 characters and the end
// In ten-thousandths of a beat per minute: 1200000 / 10000 = 120 bpm.
constexpr std::uint32_t kDefaultTempo = 1200000;

using PropertiesDialog = std::function<bool(EditorView&, const ObjectRef&, Event*, bool)>;

// Runs the dialog on the new event; on OK the event goes into the object
// still edited as one step, else it is freed.
bool InsertThroughDialog(EditorView& view, const PropertiesDialog& dialog, Event* event, std::uint32_t undoName) {
  // Remembers the object across the dialog, during which this function holds no lock and the view
  // may switch to another object.
  ObjectRef object;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    object.Set(view.GetEditedObject(token));
  }
  const bool accepted = dialog(view, object, event, true);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* edited = view.GetEditedObject(token);
  // The edited object is read again under the exclusive lock. The null test matters because two
  // null pointers would also compare equal.
  if (accepted && edited != nullptr && edited == object.Get()) {
    auto action = std::make_unique<NewEventAction>(event, false, true);
    action->SetName(GetText(undoName));
    // A refused action frees the event it was given.
    return edited->PerformAction(token, std::move(action));
  }
  // Reached on cancel or when the edited object has changed; no action owns the event yet, so it
  // is freed here.
  Event::Delete(event, true);
  return false;
}

// A marker at the time named with its position, in no object yet.
Event* MakeMarkerAt(const Sequence& object, std::int64_t time) {
  Event* marker = CreateEvent(EventKind::Marker);
  if (marker == nullptr) return nullptr;
  marker->position = time;
  wchar_t name[kNameCapacity] = {};
  // A failed format may leave part of a name in the buffer, so the marker gets an empty one
  // instead.
  if (object.FormatPosition(name, kNameCapacity, time) < 0) name[0] = L'\0';
  marker->SetText(name);
  return marker;
}

}  // namespace

bool InsertMarkerAt(LockToken& token, Sequence& object, std::int64_t time) {
  if (time < 0 || HasFormatEventAt(object, false, time)) return false;
  Event* marker = MakeMarkerAt(object, time);
  if (marker == nullptr) return false;
  // From here the action owns the marker, so a refusal by PerformAction needs no delete.
  auto action = std::make_unique<NewEventAction>(marker, false, false);
  action->SetName(GetText(text_id::edit_NewMarker));
  return object.PerformAction(token, std::move(action));
}

bool HasFormatEventAt(const Sequence& object, bool tempo, std::int64_t time) {
  // Stops at the first event past the time, which is enough only because events come in position
  // order.
  for (const Event* e = object.FirstEvent(); e != nullptr && e->position <= time; e = object.NextEvent(e))
    if (e->position == time && (tempo ? e->IsTempo() : e->Kind() == EventKind::Marker)) return true;
  return false;
}

TempoEvent* MakeTempoEventAt(const Sequence& object, std::int64_t time) {
  const TempoEvent* before = nullptr;
  // Keeps overwriting the match, so of several tempo events at or before the time the last one is
  // used.
  for (const Event* e = object.FirstEvent(); e != nullptr && e->position <= time; e = object.NextEvent(e))
    if (e->IsTempo()) before = static_cast<const TempoEvent*>(e);
  auto* event = CreateEventOf<TempoEvent>();
  if (event == nullptr) return nullptr;
  if (before != nullptr) {
    event->Set(time, before->numerator, before->Denominator(), before->tempo);
    // Copied after Set so that the shift ends up equal to the source's, whatever Set made of the
    // denominator.
    event->denominatorShift = before->denominatorShift;
    event->scaleRoot = before->scaleRoot;
    event->scaleNotes = before->scaleNotes;
    event->SetText(before->text);
  } else {
    event->Set(time, 4, 4, kDefaultTempo);
    // ScanTempoStart reads -1 as no change of scale, so the new event leaves the scale in effect
    // alone.
    event->scaleNotes = -1;
  }
  return event;
}

bool NewMarkerAt(EditorView& view, std::int64_t time) {
  const auto& dialog = GetEditorCommandServices().markerProperties;
  if (!dialog || time < 0) return false;
  Event* marker = nullptr;
  {
    // The lock ends with this block, since InsertThroughDialog takes its own locks and runs the
    // dialog between them.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const Sequence* object = view.GetEditedObject(token);
    if (object == nullptr || (view.GetEditedArrangement(token) == nullptr && view.GetEditedSound(token) == nullptr) ||
        HasFormatEventAt(*object, false, time))
      return false;
    marker = MakeMarkerAt(*object, time);
    if (marker == nullptr) return false;
  }
  return InsertThroughDialog(view, dialog, marker, text_id::edit_NewMarker);
}

bool NewTempoEventAt(EditorView& view, std::int64_t time) {
  const auto& dialog = GetEditorCommandServices().tempoEventProperties;
  if (!dialog || time < 0) return false;
  TempoEvent* event = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const Arrangement* arrangement = view.GetEditedArrangement(token);
    // Tempo events need an arrangement counted in ticks, while markers are also accepted in a
    // sound.
    if (arrangement == nullptr || !arrangement->IsTickBased() || HasFormatEventAt(*arrangement, true, time))
      return false;
    event = MakeTempoEventAt(*arrangement, time);
    if (event == nullptr) return false;
  }
  return InsertThroughDialog(view, dialog, event, text_id::edit_NewTempoEvent);
}

void EditEventProperties(EditorView& view, const ObjectRef& object, Event* event, bool tempo) {
  const EditorCommandServices& services = GetEditorCommandServices();
  const PropertiesDialog& dialog = tempo ? services.tempoEventProperties : services.markerProperties;
  // The last argument is false for an event already in the object and true for a new one. The
  // result is ignored, as there is nothing to insert or free.
  if (dialog && event != nullptr && object.Get() != nullptr) dialog(view, object, event, false);
}
