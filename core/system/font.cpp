#include "core/system/font.h"

std::int32_t FontRequestHeight(const FontDescription& description, std::int32_t pixelsPerInch) {
  if ((description.flags & kFontSizeInPixels) != 0) return description.size;
  return pixelsPerInch * description.size / -72;
}
