/*
 * Builds the cursor table by giving each record, in CursorIndex order, its resource id;
 * LoadCursorHandles supplies the handles later.
 */
#include "gui/skin/cursor_table.h"

CursorTable MakeCursorTable() {
  static constexpr std::int32_t kIds[kCursorCount] = {32512, 32648, 32513, 32644, 32645, 502, 503, 504, 505,
                                                       506,   507,   508,   509,   512,   513, 514, 515};
  CursorTable table;
  for (int i = 0; i < kCursorCount; ++i) table[static_cast<std::size_t>(i)].resourceId = kIds[i];
  return table;
}
