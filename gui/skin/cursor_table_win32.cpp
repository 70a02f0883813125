/*
 * Fills in the table's cursor handles, asking the system for ids from 32512 up and the program's
 * own module for lower ones.
 */
#include <windows.h>

#include "gui/skin/cursor_table.h"

namespace {

constexpr std::int32_t kFirstSystemCursor = 32512;

}  // namespace

void LoadCursorHandles(CursorTable& table) {
  HINSTANCE program = GetModuleHandleW(nullptr);
  for (CursorRecord& record : table) {
    const std::int32_t id = record.resourceId;
    HCURSOR cursor = nullptr;
    // Resource ids have 16 bits; an id outside both ranges leaves the handle null.
    if (id >= kFirstSystemCursor && id <= 0xFFFF)
      cursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(id));
    else if (id > 0 && id < kFirstSystemCursor)
      cursor = LoadCursorW(program, MAKEINTRESOURCEW(id));
    record.handle = cursor;
  }
}
