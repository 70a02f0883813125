#pragma once
// The program's table of mouse cursors: seventeen records, each a resource id
// and, once loaded, its handle. Ids 1..32511 are the program's own cursor
// resources, 32512 and above the system's standard cursors, 0 none. Widgets
// keep a pointer to one record as their cursor.

#include <array>
#include <cstdint>

#include "gui/widgets/widget.h"

enum CursorIndex : int {
  kCursorArrow = 0,
  kCursorNotAllowed = 1,
  kCursorTextBeam = 2,
  kCursorSizeLeftRight = 3,
  kCursorSizeUpDown = 4,
  kCursorArrowLeftRight = 5,
  kCursorArrowUpDown = 6,
  kCursorArrowMove = 7,
  kCursorArrowCopy = 8,
  kCursorArrowLink = 9,
  kCursorPencil = 10,
  kCursorEraser = 11,
  kCursorScalpel = 12,
  kCursorOpenHand = 13,
  kCursorZoomInOut = 14,
  kCursorZoomPlusMinus = 15,
  kCursorZoomPlusBar = 16,
  kCursorCount = 17,
};

using CursorTable = std::array<CursorRecord, kCursorCount>;

// The table with its ids and no handles.
CursorTable MakeCursorTable();
// Loads every record's handle (none for id 0, and none in the host tree).
// Handles of the system and of resources are shared: never freed.
void LoadCursorHandles(CursorTable& table);
