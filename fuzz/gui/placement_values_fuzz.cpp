// The placement keys of a setup file on arbitrary text: a window position
// that reads back is written the way the layout saves it and reads back the
// same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gui/windows/placement_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ParseLeadingInt(text);
  const int state = ShowStateFromFrameText(text);
  if (state < 1 || state > 3) std::abort();
  if (const auto rect = ParseWindowPos(text)) {
    const std::string written = std::to_string(rect->x) + "," + std::to_string(rect->y) + "," +
                                std::to_string(rect->width) + "," + std::to_string(rect->height);
    if (ParseWindowPos(written) != rect) std::abort();
  }
  return 0;
}
