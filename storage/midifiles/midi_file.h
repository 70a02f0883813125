#pragma once
// A Standard MIDI File on disk: the file, the name of the track chunk being
// read or written, and what an import keeps while it reads.

#include <string>

#include "core/files/file_handle.h"
#include "storage/midifiles/midi_import_state.h"

class MidiFile : public FileHandle {
 public:
  explicit MidiFile(std::wstring path) : FileHandle(std::move(path)) {}

  std::wstring trackName;
  MidiImportState import;
};
