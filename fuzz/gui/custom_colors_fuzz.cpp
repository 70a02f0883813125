// The custom-colour keys of a setup file on arbitrary text: colours that
// read are written the way the dialog saves them and read back the same.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gui/windows/custom_colors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::array<std::uint32_t, 8> colors{};
  ParseCustomColors(text, colors);
  std::array<std::uint32_t, 8> back{};
  back.fill(0xDEADBEEF);
  ParseCustomColors(FormatCustomColors(colors), back);
  if (back != colors) std::abort();
  return 0;
}
