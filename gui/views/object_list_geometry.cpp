#include "gui/views/object_list_geometry.h"

std::int32_t ObjectListRowCacheSize(std::int32_t listHeight, std::int32_t rowHeight) {
  if (listHeight <= 0 || rowHeight <= 0) return 0;
  return listHeight / rowHeight + 1 + (listHeight % rowHeight > 1 ? 1 : 0);
}

bool IsInObjectListIntoBand(std::int32_t offsetInRow, std::int32_t rowHeight) {
  const std::int32_t quarter = rowHeight / 4;
  return offsetInRow >= quarter && offsetInRow < rowHeight - quarter;
}
