#include "gui/skin/cursor_table.h"

// The host tree has no cursors.
void LoadCursorHandles(CursorTable& table) {
  for (CursorRecord& record : table) record.handle = nullptr;
}
