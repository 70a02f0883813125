#pragma once
// Stored note-map entries: note, flags, then the parts the flags name.

#include <cstdint>

constexpr int kNoteCount = 128;

namespace note_entry_flags {
constexpr std::uint8_t kExtraByte = 0x01;  // skipped by readers, never written
constexpr std::uint8_t kValue = 0x02;      // a 24-bit little-endian value follows
constexpr std::uint8_t kName = 0x04;       // a text follows
}  // namespace note_entry_flags
