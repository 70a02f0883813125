#pragma once
// A drum editor's rows for the walk's row moves: twenty rows showing notes
// 36 to 55; other notes have no row.

#include <array>
#include <cstdint>

#include "actions/notes/note_rows.h"

namespace tarvik_test {

inline NoteRows DrumRows(std::int32_t rowDelta) {
  static const auto tables = [] {
    std::pair<std::array<std::int8_t, 128>, std::array<std::int8_t, 20>> t;
    t.first.fill(-1);
    for (int row = 0; row < 20; ++row) {
      t.first[std::size_t(36 + row)] = static_cast<std::int8_t>(row);
      t.second[std::size_t(row)] = static_cast<std::int8_t>(36 + row);
    }
    return t;
  }();
  return NoteRows{rowDelta, tables.first, tables.second};
}

}  // namespace tarvik_test
