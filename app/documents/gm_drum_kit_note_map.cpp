#include "app/documents/gm_drum_kit_note_map.h"

#include "model/tracks/note_map_file_form.h"

std::string GmDrumKitNoteMapText() {
  const NoteMapFileContent map = GmDrumKitNoteMap();
  std::string text = "[Identity]\r\nApplicationName=Tarvik\r\n\r\n[NoteMap]\r\nVersion=1\r\nDrumMap=1\r\n";
  for (int note = 127; note >= 0; --note)
    if (const auto value = NoteMapValue(map.notes[static_cast<std::size_t>(note)]))
      text += NoteMapKey(note) + "=" + *value + "\r\n";
  return text;
}
