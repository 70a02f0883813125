#pragma once
// Note map files: setup-format text with [Identity] ApplicationName and
// [NoteMap] Version, DrumMap and the Note127 ... Note000 entries, kept in
// the library's "Note Maps" folder and exchanged between tracks.

#include "model/tracks/note_map_file_form.h"

class IniFile;

// False, the map untouched, for a file whose Version is missing or no
// number (any number is read as this version). A missing DrumMap keeps the
// mode; each note is read from its entry, enabled without colour and name
// when it has none.
bool ReadNoteMapFile(IniFile& file, NoteMapFileContent& map);
// Into an empty file, which the caller saves.
void WriteNoteMapFile(IniFile& file, const NoteMapFileContent& map);
