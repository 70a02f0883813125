/*
 * Reads and writes the copy of a note map as setup text, with one key for each note that has
 * something to store. Reading replaces all 128 notes, so a note left out by the writer comes back
 * with default values.
 */
#include "dialogs/edit/note_map_file.h"

#include "core/setup/ini_file.h"
#include "core/setup/setup_value_forms.h"

namespace {

constexpr const char* kNoteMapSection = "NoteMap";

}  // namespace

bool ReadNoteMapFile(IniFile& file, NoteMapFileContent& map) {
  // Checked before anything is assigned, which is what leaves the map untouched on failure.
  if (!ReadSetupNumber(file, kNoteMapSection, "Version")) return false;
  if (const auto drums = ReadSetupBool(file, kNoteMapSection, "DrumMap")) map.drumMapMode = *drums;
  for (int note = 127; note >= 0; --note) {
    const auto value = file.GetValue(kNoteMapSection, NoteMapKey(note));
    // A missing entry resets the note instead of keeping its former state.
    map.notes[static_cast<std::size_t>(note)] = value ? ParseNoteMapValue(*value) : NoteMapFileEntry{};
  }
  return true;
}

void WriteNoteMapFile(IniFile& file, const NoteMapFileContent& map) {
  file.SetValue("Identity", "ApplicationName", "Tarvik");
  file.SetValue(kNoteMapSection, "Version", "1");
  WriteSetupBool(file, kNoteMapSection, "DrumMap", map.drumMapMode);
  for (int note = 127; note >= 0; --note)
    if (const auto value = NoteMapValue(map.notes[static_cast<std::size_t>(note)]))
      file.SetValue(kNoteMapSection, NoteMapKey(note), *value);
}
