#include "app/documents/gm_drum_kit_note_map.h"

#include <fmt/format.h>

#include "model/tracks/drum_note_names.h"


std::string GmDrumKitNoteMapText() {
  std::string text = "[Identity]\r\nApplicationName=Tarvik\r\n[NoteMap]\r\nVersion=1\r\nDrumMap=1\r\n";
  for (int note = 127; note >= 0; --note) {
    const std::string_view name = GmDrumName(note);
    if (name.empty())
      text += fmt::format("Note{:03d}=0\r\n", note);
    else
      text += fmt::format("Note{:03d}=1,FFFFFFFF,{}\r\n", note, name);
  }
  return text;
}
