/*
 * Holds a snapshot of one track's note map by value, so a paste does not depend on the source
 * track still existing. CopyFrom fills every field and PasteOnto, which is const, turns them into
 * undoable actions, so one copy can be pasted many times.
 */
#include "regions/notes/note_map_clipboard.h"

#include "actions/compound_action.h"
#include "actions/notes/note_map_actions.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"

namespace {

constexpr const wchar_t* kPasteName = L"Paste Note Map";

}  // namespace

void NoteMapClipboard::CopyFrom(const Track& track) {
  present = true;
  drumMode = track.Properties().drumMapMode;
  const NoteMap* map = track.GetNoteMap();
  enabled = map != nullptr ? map->EnabledNotes() : NoteSet::All();
  solo = map != nullptr ? map->SoloNotes() : NoteSet{};
  muted = map != nullptr ? map->MutedNotes() : NoteSet{};
  for (int note = 0; note < 128; ++note) {
    const NoteMapEntry* entry = map != nullptr ? map->Entry(note) : nullptr;
    // Notes without an entry are overwritten with a default one, which clears what an earlier copy
    // left there.
    entries[static_cast<std::size_t>(note)] = entry != nullptr ? *entry : NoteMapEntry{};
  }
}

bool NoteMapClipboard::PasteOnto(LockToken& token, Sequence& owner, Track& track) const {
  if (!present) return false;
  auto map = MakeSetDrumMapPropertiesAction(token, track);
  map->newEnabled = enabled;
  map->newSolo = solo;
  map->newMuted = muted;
  map->setEnabled = map->setSolo = map->setMuted = true;
  for (int note = 0; note < 128; ++note) map->SetKeyEntry(token, note, entries[static_cast<std::size_t>(note)]);
  map->SetName(kPasteName);
  // With equal modes the map action alone is the undo step, and no compound is opened.
  if (track.Properties().drumMapMode == drumMode) return owner.PerformAction(token, std::move(map));
  // The map and the mode switch are one step.
  CompoundAction* compound = PerformCompoundAction(owner, token);
  if (compound != nullptr) compound->SetName(kPasteName);
  // The map goes in first; if that fails, the mode switch is not attempted.
  if (!CompoundAction::PerformAndAppendTo(compound, token, owner, std::move(map))) return false;
  return CompoundAction::PerformAndAppendTo(compound, token, owner, MakeDrumMapModeAction(track));
}

NoteMapClipboard& ProcessNoteMapClipboard() {
  static NoteMapClipboard clipboard;
  return clipboard;
}
