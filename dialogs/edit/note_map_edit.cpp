/*
 * Turns a track's note map into an editable copy and turns the edited copy back into undoable
 * actions. The way back compares the copy with the track as it is at that moment, and only
 * differences reach an action. Map changes and the mode switch are separate actions, which are
 * joined in a compound when both occur.
 */
#include "dialogs/edit/note_map_edit.h"

#include <memory>
#include <utility>

#include "actions/compound_action.h"
#include "actions/notes/note_map_actions.h"
#include "model/sequences/sequence.h"
#include "model/tracks/drum_note_names.h"
#include "model/tracks/track.h"

namespace {

constexpr const wchar_t* kCustomizeName = L"Customize note map";

// The colour travels in the entry's mapping field as a signed number; NoteMapCopyOf casts it back,
// so the bits are the same after both ways.
NoteMapEntry EntryOf(const NoteMapFileEntry& entry) {
  return {static_cast<int>(entry.color), entry.name};
}

NoteSet EnabledIn(const NoteMapFileContent& copy) {
  NoteSet enabled;
  for (int note = 0; note < 128; ++note) enabled.Set(note, copy.notes[static_cast<std::size_t>(note)].enabled);
  return enabled;
}

// The note map's changes as one action; none when nothing differs.
std::unique_ptr<SetDrumMapPropertiesAction> MapChanges(LockToken& token, Track& track, const NoteMapFileContent& copy) {
  // A track without a note map is compared with a newly made one, so a copy left at those defaults
  // produces no action.
  const NoteMap fresh;
  const NoteMap& map = track.GetNoteMap() != nullptr ? *track.GetNoteMap() : fresh;
  std::unique_ptr<SetDrumMapPropertiesAction> action;
  // The action is made at the first difference and reused for later ones. Until then it is null,
  // and that null is the result when nothing differs.
  const auto made = [&]() -> SetDrumMapPropertiesAction& {
    if (action == nullptr) action = MakeSetDrumMapPropertiesAction(token, track);
    return *action;
  };
  const NoteSet enabled = EnabledIn(copy);
  if (enabled != map.EnabledNotes()) {
    made().newEnabled = enabled;
    action->setEnabled = true;
  }
  for (int note = 0; note < 128; ++note) {
    const NoteMapEntry wanted = EntryOf(copy.notes[static_cast<std::size_t>(note)]);
    const NoteMapEntry* current = map.Entry(note);
    // A note without an entry counts as a default entry, so it differs only if the copy gives it
    // something else.
    const NoteMapEntry present = current != nullptr ? *current : NoteMapEntry{};
    if (wanted.mapping != present.mapping || wanted.name != present.name) made().SetKeyEntry(token, note, wanted);
  }
  return action;
}

}  // namespace

NoteMapFileContent NoteMapCopyOf(const Track& track) {
  NoteMapFileContent copy;
  copy.drumMapMode = track.Properties().drumMapMode;
  const NoteMap* map = track.GetNoteMap();
  if (map == nullptr) return copy;
  for (int note = 0; note < 128; ++note) {
    NoteMapFileEntry& entry = copy.notes[static_cast<std::size_t>(note)];
    entry.enabled = map->IsEnabled(note);
    if (const NoteMapEntry* own = map->Entry(note)) {
      entry.color = static_cast<std::uint32_t>(own->mapping);
      entry.name = own->name;
    }
  }
  return copy;
}

bool PerformNoteMapChanges(LockToken& token, Track& track, Sequence& owner, const NoteMapFileContent& copy) {
  std::unique_ptr<SetDrumMapPropertiesAction> map = MapChanges(token, track, copy);
  // Four cases follow: no difference performs nothing, the mode alone or the map alone is
  // performed directly, and both together go into a compound.
  const bool modeChanges = copy.drumMapMode != track.Properties().drumMapMode;
  if (map == nullptr && !modeChanges) return false;
  if (map == nullptr) return owner.PerformAction(token, MakeDrumMapModeAction(track));
  if (!modeChanges) {
    map->SetName(kCustomizeName);
    return owner.PerformAction(token, std::move(map));
  }
  // The map and the mode switch are one step.
  CompoundAction* compound = PerformCompoundAction(owner, token);
  if (compound != nullptr) compound->SetName(kCustomizeName);
  // The map goes first; if it fails, the mode switch is not attempted and the result is false.
  if (!CompoundAction::PerformAndAppendTo(compound, token, owner, std::move(map))) return false;
  return CompoundAction::PerformAndAppendTo(compound, token, owner, MakeDrumMapModeAction(track));
}

NoteRowName NoteRowNameOf(const NoteMapFileContent& copy, int note, const NoteNames* defaultNames) {
  // The mask keeps the index within the 128 entries: note 128 would read entry 0.
  const std::wstring& own = copy.notes[static_cast<std::size_t>(note & 0x7F)].name;
  if (!own.empty()) return {own, false};
  // Given names end the search even when the one for this note is empty, in which case the row
  // shows no name.
  if (defaultNames != nullptr) return {(*defaultNames)[static_cast<std::size_t>(note & 0x7F)], true};
  if (!copy.drumMapMode) return {};
  const std::string_view drum = GmDrumName(note);
  // Each char is widened by itself, which suits plain ASCII names only.
  return {std::wstring(drum.begin(), drum.end()), true};
}
