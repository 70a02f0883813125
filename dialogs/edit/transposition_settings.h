#pragma once
// The Adjust Transposition dialog's values, kept in the setup section
// Transpose: octaves and semitones, with the one range the loader, the
// edits and the knobs use.

#include <cstdint>

class IniFile;

struct TranspositionSettings {
  static constexpr std::int32_t kOctaveLimit = 6;
  static constexpr std::int32_t kSemitoneLimit = 12;

  std::int32_t octaves = 0;
  std::int32_t semitones = 0;

  // The notes move by this many semitones (-84..84).
  std::int32_t Shift() const noexcept { return octaves * 12 + semitones; }
  // Missing or unreadable keys keep their value; numbers are held to their
  // range.
  void Load(IniFile& file);
  void Save(IniFile& file) const;
};
