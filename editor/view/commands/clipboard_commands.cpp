// The clipboard commands of the editor: cutting and copying the selected
// events or the selected time range, inserting a blank range, inserting
// and pasting what the clipboard holds at the insert position, and
// replacing the focus track's effect chain by the copied one.

#include <algorithm>
#include <memory>

#include "actions/compound_action.h"
#include "actions/tracks/copied_tracks_action.h"
#include "actions/tracks/new_track_actions.h"
#include "actions/tracks/replace_effect_chain.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/progress_task.h"
#include "editor/makers/edit_action_makers.h"
#include "editor/tracks/track_list_walk.h"
#include "editor/view/commands/editor_command_context.h"
#include "editor/view/editor_view.h"
#include "engine/transport/transport_controller.h"
#include "model/arrangement/arrangement.h"
#include "model/copying/object_clipboard.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"

namespace editor_commands {

namespace {

// The selection start when there is a range, else the play position in
// the object's time; never below 0.
std::int64_t InsertPosition(EditorView& view, LockToken& token, const Sequence& object) {
  if (object.HasTimeSelection()) return std::max<std::int64_t>(object.GetSelectionStart(), 0);
  return std::max<std::int64_t>(PlayPositionInObject(view, token), 0);
}

// With no event selected it returns before touching the clipboard, which keeps its former content.
void CopyEvents(EditorView& view, LockToken& token, Sequence& object) {
  ObjectClipboard* clipboard = Clipboard();
  if (clipboard == nullptr || object.GetSelectedEventCount() == 0) return;
  clipboard->CopySelectedEvents(token, object, FocusTrackIndex(view, token));
}

// An empty range returns before the progress task is created and leaves the clipboard as it was.
void CopySegment(EditorView& view, LockToken& token, Sequence& object) {
  ObjectClipboard* clipboard = Clipboard();
  if (clipboard == nullptr || object.GetSelectionLength() <= 0) return;
  ProgressTask task;
  task.SetText(L"Copy segment");
  clipboard->CopySoundRange(token, object, object.GetSelectionStart(), object.GetSelectionLength(),
                            FocusTrackIndex(view, token), &task);
}

void InsertBlank(LockToken& token, Sequence& object) {
  const std::int64_t start = object.GetSelectionStart(), length = object.GetSelectionLength();
  if (length <= 0) return;
  // A sound builds its action with progress shown, any other object performs it directly; the
  // range is the same in both cases.
  if (dynamic_cast<Sound*>(&object) != nullptr) {
    PerformWithProgress(token, object, GetText(text_id::edit_InsertBlank), 0.5,
                        [&](ProgressTask&) { return MakeInsertBlankAction(token, object, start, length); });
  } else {
    Perform(token, object, MakeInsertBlankAction(token, object, start, length));
  }
}

// Copied tracks into an arrangement. Only an effect chain: a copy of its
// first track becomes the focus track's new parent. Otherwise the tracks go
// after the focus track's group at its level (after the last track when
// asked, or without a focus track), and the first one's track becomes the
// focus track.
void InsertTracks(EditorView& view, LockToken& token, Arrangement& arrangement, const ObjectClipboard& clipboard,
                  bool atEnd) {
  Track* focus = view.GetFocusTrack(token);
  Track* first = clipboard.Tracks().front();
  // The copy counts as a bare chain when its depth reaches the number of tracks: three tracks with
  // depth 3 are a chain, three with depth 2 are not.
  const bool chainOnly = clipboard.GetTrackDepth() >= static_cast<std::int32_t>(clipboard.Tracks().size());
  // This comes before the compound is started, so a chain without a focus track to receive it
  // records no empty step.
  if (chainOnly && focus == nullptr) return;
  CompoundAction* compound = PerformCompoundAction(arrangement, token);
  if (compound != nullptr) compound->SetName(chainOnly ? L"Insert effect track" : L"Insert track");
  if (chainOnly) {
    auto* copy = new Track(token, *first);
    // The copy takes the level of the focus track, whose place in the tree it is about to occupy
    // as the new parent.
    copy->SetLevel(token, focus->GetLevel());
    if (CompoundAction::PerformAndAppendTo(compound, token, arrangement,
                                           std::make_unique<NewParentTrackAction>(token, copy, focus)))
      arrangement.SetFocusTrack(token, copy);
    return;
  }
  // These defaults serve the insertion at the end: no track to insert before, and a level one
  // below the master track.
  Track* before = nullptr;
  int level = arrangement.MasterTrack().GetLevel() + 1;
  if (focus != nullptr && !atEnd) {
    // Starting from the chain top lets the search skip the whole group, so the new tracks cannot
    // land between an effect track and the tracks under it.
    Track* group = focus->ChainTop();
    before = TrackAfterSubtree(arrangement, *group);
    level = group->GetLevel();
  }
  // The last argument is a level difference, not a level: a target level of 3 and a first copied
  // track at level 1 give 2.
  auto insert = std::make_unique<InsertTrackAction>(token, clipboard, arrangement, before, level - first->GetLevel());
  // The pointer to the first copy is taken now because the action is moved away in the next
  // statement.
  Track* inserted = insert->Copies().empty() ? nullptr : insert->Copies().front();
  if (CompoundAction::PerformAndAppendTo(compound, token, arrangement, std::move(insert)) && inserted != nullptr)
    arrangement.SetFocusTrack(token, inserted->ChainEnd());
}

// Sound data into a sound, tracks into an arrangement, else the events.
void InsertOrPaste(EditorView& view, LockToken& token, Sequence& object, bool insert, bool atEnd = false) {
  ObjectClipboard* clipboard = Clipboard();
  if (clipboard == nullptr || clipboard->IsEmpty()) return;
  // Only inserting takes tracks, and only when there is no sound data. Tracks aimed at an object
  // that is no arrangement do nothing, while a paste goes on to the events below.
  if (insert && clipboard->SoundData().empty() && !clipboard->Tracks().empty()) {
    if (auto* arrangement = dynamic_cast<Arrangement*>(&object)) InsertTracks(view, token, *arrangement, *clipboard, atEnd);
    return;
  }
  // Position and track are read before any action runs, as the insertions below change the
  // selection that the position may come from.
  const std::int64_t position = InsertPosition(view, token, object);
  const std::int32_t track = FocusTrackIndex(view, token);
  if (!clipboard->SoundData().empty()) {
    auto* sound = dynamic_cast<Sound*>(&object);
    // Sound data has precedence over events, so with any other kind of object the command ends
    // here instead of trying the events.
    if (sound == nullptr) return;
    const bool done = PerformWithProgress(
        token, object, GetText(insert ? text_id::edit_InsertSegment : text_id::edit_PasteSegment), insert ? 0.2 : 0.5,
        [&](ProgressTask&) {
          return insert ? MakeInsertSegmentAction(token, *clipboard, *sound, position, track)
                        : MakePasteSegmentAction(token, *clipboard, *sound, position, track);
        });
    // The new range is selected only after the action went through; a position of 500 and a
    // clipboard length of 200 select 500 to 700.
    if (done) object.SetSelectionRange(token, position, position + clipboard->GetLength());
    return;
  }
  if (clipboard->Events().empty()) return;
  // Only events copied as a range are inserted as a range. Loosely selected events take the paste
  // path below even for the insert command.
  if (insert && clipboard->IsRangeCopy()) {
    if (object.PerformAction(token, MakeInsertEventsAction(token, *clipboard, object, position, track)))
      object.SetSelectionRange(token, position, position + clipboard->GetLength());
    return;
  }
  Perform(token, object, MakePasteEventsAction(token, *clipboard, object, position, track));
}

// The focus track may be any member of its chain, since the chain end is looked up from it. An
// empty track clipboard returns before the compound is started, so no empty step is left.
void ReplaceChain(EditorView& view, LockToken& token) {
  Arrangement* arrangement = view.GetEditedArrangement(token);
  Track* focus = view.GetFocusTrack(token);
  ObjectClipboard* clipboard = Clipboard();
  if (arrangement == nullptr || focus == nullptr || clipboard == nullptr || clipboard->Tracks().empty()) return;
  CompoundAction* compound = PerformCompoundAction(*arrangement, token);
  if (compound != nullptr) compound->SetName(L"Replace effect chain");
  ReplaceEffectChain(token, *focus->ChainEnd(), compound, *clipboard);
}

}  // namespace

bool RunClipboardCommand(EditorView& view, EditorCommand command, int id) {
  // The test relies on the order of the enumerators: the clipboard commands must stay together
  // from CutEvents to Paste. False tells the caller that the command belongs to another group.
  if (command < EditorCommand::CutEvents || command > EditorCommand::Paste) return false;
  // The transport carries out this cut and gets a shared lock. The branch returns before the
  // exclusive lock below, so the two are never nested.
  if (command == EditorCommand::CutSegment) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Sequence* object = view.GetEditedObject(token);
    if (TransportController* transport = Transport(); transport != nullptr && object != nullptr)
      transport->CutSegment(token, object, FocusTrackIndex(view, token), &view.AsTransportView());
    return true;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sequence* object = view.GetEditedObject(token);
  // The command counts as handled even without an object to work on.
  if (object == nullptr) return true;
  switch (command) {
    case EditorCommand::CutEvents:
      if (object->GetSelectedEventCount() == 0) break;
      // Copying comes before the cut, while the selected events are still in the object.
      CopyEvents(view, token, *object);
      Perform(token, *object, MakeCutSelectedEventsAction(token, *object));
      break;
    case EditorCommand::CopyEvents: CopyEvents(view, token, *object); break;
    case EditorCommand::CopySegment: CopySegment(view, token, *object); break;
    case EditorCommand::InsertBlank: InsertBlank(token, *object); break;
    case EditorCommand::ReplaceEffectChain: ReplaceChain(view, token); break;
    case EditorCommand::Insert: InsertOrPaste(view, token, *object, true); break;
    case EditorCommand::InsertTracksLast: InsertOrPaste(view, token, *object, true, true); break;
    case EditorCommand::Paste: InsertOrPaste(view, token, *object, false); break;
    default: break;
  }
  (void)id;
  return true;
}

}  // namespace editor_commands
