#pragma once
// The header chunk of a Standard MIDI File: "MThd", a big-endian length of
// at least 6, then format, number of track chunks and division.

#include <cstdint>

#include "core/files/file_status.h"
#include "storage/midifiles/midi_file.h"

struct MidiFileHeader {
  std::uint16_t format = 0;
  std::uint16_t trackCount = 0;
  std::uint16_t division = 0;    // ticks per quarter note
  std::uint64_t firstChunk = 0;  // file offset of the first chunk after the header
};

// The 8-byte header of a chunk: its type and the length of its data.
struct MidiChunkHeader {
  std::uint8_t type[4] = {};
  std::uint32_t length = 0;
  bool IsTrack() const noexcept { return type[0] == 'M' && type[1] == 'T' && type[2] == 'r' && type[3] == 'k'; }
};

// Opens the file for reading (it stays open) and tells whether it begins
// with "MThd" and a header length greater than 5.
bool IsStandardMidiFile(MidiFile& file);

// Reads the header of the open file. -900 for no "MThd", a header length of
// 5 or less, an SMPTE division or a division of 0.
FileStatus ReadMidiFileHeader(MidiFile& file, MidiFileHeader& header);

// Reads the chunk header at offset; the file is left at the chunk's data.
// -900 when the file ends inside it.
FileStatus ReadMidiChunkHeader(MidiFile& file, std::uint64_t offset, MidiChunkHeader& chunk);
