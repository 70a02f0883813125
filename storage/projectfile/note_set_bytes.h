#pragma once
// The stored form of a set of the 128 MIDI notes: 16 bytes, note n in bit
// (n mod 8) of byte n / 8.

#include <cstdint>

#include "model/tracks/note_map.h"

constexpr unsigned kNoteSetBytes = 16;

inline void PackNoteSet(const NoteSet& set, std::uint8_t* out) noexcept {
  for (unsigned i = 0; i < kNoteSetBytes; ++i) out[i] = static_cast<std::uint8_t>(set.bits[i / 8] >> (8 * (i % 8)));
}

inline NoteSet UnpackNoteSet(const std::uint8_t* bytes) noexcept {
  NoteSet set;
  for (unsigned i = 0; i < kNoteSetBytes; ++i) set.bits[i / 8] |= std::uint64_t{bytes[i]} << (8 * (i % 8));
  return set;
}
