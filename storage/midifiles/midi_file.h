#pragma once
// A Standard MIDI File on disk: the file and the name of the track chunk
// being read or written.

#include <string>

#include "core/files/file_handle.h"

class MidiFile : public FileHandle {
 public:
  explicit MidiFile(std::wstring path) : FileHandle(std::move(path)) {}

  std::wstring trackName;
};
