// The Notes pane's listeners: what it connects while shown, the outer
// track's note map and instrument key names, and the event changes of
// the edited object.
#include <algorithm>

#include "devices/hosting/hosted_device.h"
#include "editor/profiles/notes_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/objects/model_signals.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/notes/notes_region.h"

namespace {

// The change flags of a sequence: many events changed, or one removed.
constexpr std::uint32_t kManyEventsChanged = 0x40;
constexpr std::uint32_t kEventRemoved = 2;

}  // namespace

// Returns null when there is no view, no outer object, or one of another type. The type test is
// what makes the cast valid.
const Arrangement* NotesRegion::OuterArrangement(LockToken& /*token*/) const {
  const EditorView* view = View();
  const Sequence* outer = view != nullptr ? view->GetOuterObject() : nullptr;
  return outer != nullptr && outer->GetType() == ObjectType::Arrangement ? static_cast<const Arrangement*>(outer)
                                                                         : nullptr;
}

// Dropping the old connections first makes repeated calls harmless and lets the same call serve
// for switching ghost mode off. ghostConnected_ records the mode the connections were made for.
void NotesRegion::ConnectGhostListener(LockToken& token) {
  ghostListener_.DisconnectFromAll();
  ghostConnected_ = ghostMode_;
  if (!ghostMode_) return;
  // Any sequence's notes edited or events muted, and the outer
  // arrangement's tracks or events changed.
  if (ModelSignals* model = ModelSignals::Get()) {
    ghostListener_.ConnectTo(model->EventsEdited);
    ghostListener_.ConnectTo(model->EventsMuted);
  }
  if (auto* arrangement = const_cast<Arrangement*>(OuterArrangement(token))) {
    ghostListener_.ConnectTo(arrangement->StructureChanged);
    ghostListener_.ConnectTo(arrangement->EventsChanged);
  }
}

// Remakes the connections that depend on the current objects. A hidden pane ends up with none of
// these three listeners connected. hoverListener_ is left alone, since OnShown manages it.
void NotesRegion::ConnectSignals(LockToken& token) {
  TimelineRegion::ConnectSignals(token);
  for (SignalCallback* listener : {&noteMapListener_, &noteNamesListener_, &ghostListener_})
    listener->DisconnectFromAll();
  ghostConnected_ = false;
  if (!IsShown()) return;
  ConnectGhostListener(token);
  if (Track* track = OuterTrack()) noteMapListener_.ConnectTo(track->NoteMapChanged);
  // Posted rather than connected here, because OnDeviceNoteNamesChanged chooses this listener's
  // signals itself.
  noteNamesListener_.Post();
}

void NotesRegion::OnShown(bool shown) {
  TimelineRegion::OnShown(shown);
  EditorView* view = View();
  Signal* appearance = GetEditorViewServices().appearanceChanged;
  if (!shown) {
    if (appearance != nullptr) rebuildCallback.DisconnectFrom(*appearance);
    // Disconnecting comes before cancelling, so that no signal can post a new call in between and
    // reach the hidden pane.
    for (SignalCallback* listener : {&noteMapListener_, &noteNamesListener_, &hoverListener_, &ghostListener_}) {
      listener->DisconnectFromAll();
      listener->CancelPending();
    }
    ghostConnected_ = false;
    return;
  }
  // A new button size or font lays the header and the rows out anew.
  if (appearance != nullptr) rebuildCallback.ConnectTo(*appearance);
  if (view != nullptr) {
    hoverListener_.ConnectTo(view->ToolChanged);
    hoverListener_.ConnectTo(view->RangeChanged);
  }
  // The rows must be rebuilt before scrolling, and the scroll bar is updated last, from the final
  // layout and position.
  Rebuild();
  ScrollToNotes(false);
  PlaceKeyColumn();
  UpdateScrollBar();
}

// Rebuilds only when drum mode or the set of enabled notes differs from what the pane holds; a
// track without a map counts as having all notes enabled. Other changes, such as a renamed note,
// just refresh the existing rows.
void NotesRegion::OnNoteMapChanged() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Track* track = OuterTrack();
  const bool drum = track != nullptr && track->Properties().drumMapMode;
  const NoteMap* map = track != nullptr ? track->GetNoteMap() : nullptr;
  if (drum != drumMode_ || (map != nullptr ? map->EnabledNotes() : NoteSet::All()) != enabledNotes_) {
    rebuildCallback.Post();
    return;
  }
  for (const auto& row : keyRows_) row->Update();
  InvalidateRows();
}

// Reads the key names of the track's device again and reconnects from scratch, since the instance
// or its program may have changed.
void NotesRegion::OnDeviceNoteNamesChanged() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  noteNamesListener_.DisconnectFromAll();
  const bool before = deviceNamesPresent_;
  deviceNamesPresent_ = false;
  Track* track = OuterTrack();
  if (track == nullptr) return;
  noteNamesListener_.ConnectTo(track->InstanceChanged);
  const auto& find = GetTimelineServices().trackInstance;
  // The lookup service may be unset, which is treated like a track without an instance.
  if (HostedDevice* instance = find ? find(token, *track) : nullptr) {
    noteNamesListener_.ConnectTo(instance->ProgramNamesChanged);
    const std::int32_t program = instance->GetProgram();
    for (int key = 0; key < kNoteCount; ++key) {
      std::wstring& name = deviceNoteNames_[static_cast<std::size_t>(key)];
      // A failed lookup clears the name, so that none is left over from an earlier program or
      // device.
      if (!instance->GetMidiKeyName(program, key, name)) name.clear();
      deviceNamesPresent_ = deviceNamesPresent_ || !name.empty();
    }
  }
  // The earlier state counts too: when the last names disappear, the column must still be
  // repainted to remove them.
  if (deviceNamesPresent_ || before) Invalidate({keyColumnX_, 0, keyColumnWidth_, RectRef().height});
}

// Keeps the cached event pointers valid and posts the repaint, working from the change flags and
// the changed event.
void NotesRegion::OnEventsChanged() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sequence* object = EditedObject(token);
  if (object == nullptr) return;
  // The writer holds the lock exclusively: no walk runs now.
  walkStartObject_ = nullptr;
  const std::uint32_t flags = static_cast<std::uint32_t>(object->GetChangeFlags());
  const Event* changed = object->GetChangeEvent();
  if ((flags & kManyEventsChanged) != 0 || changed == nullptr) {
    // The removed events are not identified here, so the hovered note is dropped in case it was
    // among them.
    if ((flags & kEventRemoved) != 0) hoverNote_ = nullptr;
    repaintListener.Post();
    return;
  }
  // A change to a single event that is not a note needs neither a hover update nor a repaint.
  if (!changed->IsNote()) return;
  hoverListener_.Post();
  if (flags == kEventRemoved && changed == hoverNote_) hoverNote_ = nullptr;
  repaintListener.Post();
}
