#pragma once
// The rows of the notes region (piano roll or drum editor): which row shows
// each note number and which note number each row shows. Moving or copying
// notes by rows maps a note through them.

#include <cstdint>
#include <span>

struct NoteRows {
  std::int32_t rowDelta = 0;
  std::span<const std::int8_t> noteToRow;  // per note number; negative = no row
  std::span<const std::int8_t> rowToNote;  // per row; negative = no note

  // The note number rowDelta rows away from note, or note itself when that
  // row (or the note's own) does not exist.
  std::uint8_t Shift(std::uint8_t note) const noexcept {
    if (note >= noteToRow.size()) return note;
    const int row = noteToRow[note];
    if (row < 0) return note;
    const std::int64_t target = static_cast<std::int64_t>(row) + rowDelta;
    if (target < 0 || target >= static_cast<std::int64_t>(rowToNote.size())) return note;
    const int mapped = rowToNote[static_cast<std::size_t>(target)];
    return mapped < 0 ? note : static_cast<std::uint8_t>(mapped);
  }
};
