// The Notes pane's menus: the right click opens the Note Map dialog over
// the key column and the editors' Edit menu over the note area; the
// header's note-map button opens the note-map menu (the dialog, the drum
// map mode, the enabled-note presets and the process-wide note-map
// clipboard).
#include "actions/notes/note_map_actions.h"
#include "editor/view/commands/menu_below.h"
#include "editor/view/editor_view.h"
#include "gui/windows/menu_builder.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/notes/note_map_clipboard.h"
#include "regions/notes/note_map_dialog_seam.h"
#include "regions/notes/notes_region.h"
#include "regions/toolbar/edit_context_menu.h"

namespace {

// Both ends belong to the preset, which makes 61 notes.
constexpr int kFirstGmDrumNote = 27;
constexpr int kLastGmDrumNote = 87;

// The runner lives in a function-local static, so it is constructed on first use and can be set
// during another file's static initialisation.
NoteMapDialogRunner& Runner() {
  static NoteMapDialogRunner runner;
  return runner;
}

// Every note number of the note sequences the track's events play.
NoteSet NotesUsedOn(const Track& track) {
  // Collects from the whole of each source, not only from the part that the track's event plays.
  NoteSet used;
  for (const Event* e = track.FirstEvent(); e != nullptr; e = track.events.Next(e)) {
    if (!e->IsSeq()) continue;
    // The cast gives null for an event without a source or with a source that is no sequence, so
    // both are skipped here.
    const auto* source = dynamic_cast<const Sequence*>(static_cast<const SourceEvent*>(e)->Source());
    if (source == nullptr || source->GetKind() != SequenceKind::Notes) continue;
    for (const Event* n = source->FirstEvent(); n != nullptr; n = source->NextEvent(n))
      if (n->IsNote()) used.Set(static_cast<const NoteEvent*>(n)->note, true);
  }
  return used;
}

}  // namespace

void SetNoteMapDialogRunner(NoteMapDialogRunner runner) { Runner() = std::move(runner); }
const NoteMapDialogRunner& GetNoteMapDialogRunner() { return Runner(); }

// A click in the key column opens the dialog on the note under it; a click elsewhere outside the
// note area does nothing.
void NotesRegion::ShowContextMenu(Point point) {
  EditorView* view = View();
  if (view == nullptr) return;
  if (point.x < view->FirstColumn() && point.x >= keyColumnX_) {
    // The start note is -1 when there are no rows, as it is when the menu opens the dialog.
    OpenNoteMapDialog(rows_.count > 0 ? NoteAtY(point.y) : -1);
    return;
  }
  if (!IsInNoteArea(point)) return;
  // The shared lock lives only inside the callback that fills the menu, so it is free again by the
  // time the chosen command is routed.
  const int chosen = ShowMenuAt(*this, point, [&](MenuBuilder& menu) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    BuildEditContextMenu(*view, token, true, false, menu);
    return true;
  });
  // Zero means that nothing was chosen.
  if (chosen != 0) RouteCommand(chosen);
}

// Gathers the request under a shared lock and hands it to the installed runner. Without a runner
// or an outer track nothing opens.
void NotesRegion::OpenNoteMapDialog(int startNote) {
  const NoteMapDialogRunner& runner = GetNoteMapDialogRunner();
  if (!runner) return;
  NoteMapDialogRequest request;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    request.track = OuterTrack();
    request.object = EditedObject(token);
    if (request.track == nullptr) return;
  }
  request.owner = this;
  request.startNote = startNote;
  // Points into this region rather than at a copy; null tells the dialog that there are no device
  // names.
  request.noteNames = deviceNamesPresent_ ? &deviceNoteNames_ : nullptr;
  // The dialog runs with the lock free.
  runner(request);
}

// Builds the menu under a shared lock and runs the choice afterwards, because RunNoteMapCommand
// takes whichever lock its command needs.
void NotesRegion::NoteMapMenu() {
  const int chosen = ShowMenuBelow(headerButtons_->Button(NotesHeaderButton::kNoteMapMenu), [&](MenuBuilder& menu) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    BuildNoteMapMenu(token, menu);
    return true;
  });
  if (chosen != 0) RunNoteMapCommand(chosen);
}

// The token is unused but shows that the caller holds the lock, which reading the track's
// properties needs.
void NotesRegion::BuildNoteMapMenu(LockToken& /*token*/, MenuBuilder& menu) const {
  using namespace note_map_command;
  menu.AddItem(kCustomize);
  menu.AddSeparator();
  menu.AddItem(kDrumMode);
  menu.AddSeparator();
  menu.AddItem(kEnableAll);
  menu.AddItem(kEnableGm);
  menu.AddItem(kEnableUsed);
  menu.AddSeparator();
  menu.AddItem(kCopyMap);
  menu.AddItem(kPasteMap);
  const Track* track = OuterTrack();
  if (track == nullptr) {
    // Disables by id range, so it relies on the command ids running without a gap from kCustomize
    // to kPasteMap.
    for (int id = kCustomize; id <= kPasteMap; ++id) menu.EnableItem(id, false);
    return;
  }
  menu.CheckItem(kDrumMode, track->Properties().drumMapMode);
  menu.EnableItem(kPasteMap, ProcessNoteMapClipboard().present);
}

// Customize and copy return before the exclusive lock is taken; the other commands edit the
// project and share it.
void NotesRegion::RunNoteMapCommand(int id) {
  using namespace note_map_command;
  // This must come before any lock here: OpenNoteMapDialog takes its own and runs the dialog with
  // it released.
  if (id == kCustomize) {
    OpenNoteMapDialog(-1);
    return;
  }
  if (id == kCopyMap) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (const Track* track = OuterTrack()) ProcessNoteMapClipboard().CopyFrom(*track);
    return;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  // The object and the track are looked up again under this lock, since the project may have
  // changed while the menu was open.
  Sequence* object = EditedObject(token);
  Track* track = OuterTrack();
  if (object == nullptr || track == nullptr) return;
  // The three enable presets differ only in the note set and in the name the action carries.
  const auto enable = [&](const NoteSet& notes, const wchar_t* name) {
    auto action = MakeSetDrumMapPropertiesAction(token, *track);
    action->newEnabled = notes;
    action->setEnabled = true;
    action->SetName(name);
    object->PerformAction(token, std::move(action));
  };
  switch (id) {
    case kDrumMode:
      object->PerformAction(token, MakeDrumMapModeAction(*track));
      break;
    case kEnableAll:
      enable(NoteSet::All(), L"Enable all notes");
      break;
    case kEnableGm: {
      NoteSet gm;
      for (int note = kFirstGmDrumNote; note <= kLastGmDrumNote; ++note) gm.Set(note, true);
      enable(gm, L"Enable GM drum kit notes");
      break;
    }
    case kEnableUsed:
      // A track that plays no notes gives an empty set.
      enable(NotesUsedOn(*track), L"Enable notes used on track");
      break;
    case kPasteMap:
      ProcessNoteMapClipboard().PasteOnto(token, *object, *track);
      break;
    default:
      break;
  }
}
