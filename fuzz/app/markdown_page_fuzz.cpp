// The guide view's markdown reader on arbitrary pages: the line rules, then
// the layout of what they gave at a width taken from the input, with text
// measured at a fixed pitch. Each byte is one character.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/guide/markdown_layout.h"
#include "app/guide/markdown_lines.h"

namespace {

PixelSize FuzzFixedPitch(MarkdownFont font, std::wstring_view text, std::int32_t width) {
  const std::int32_t line = font == MarkdownFont::kHeading ? 20 : 16;
  const std::int32_t perLine = std::max(width / 7, 1);
  const std::int64_t lines = std::max<std::int64_t>((static_cast<std::int64_t>(text.size()) + perLine - 1) / perLine, 1);
  return {std::min(static_cast<std::int32_t>(text.size()), perLine) * 7, static_cast<std::int32_t>(lines * line)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring text(data, data + size);
  std::vector<MarkdownElement> elements = ParseMarkdownLines(text);
  const std::int32_t available = size == 0 ? 0 : static_cast<std::int32_t>(data[0]) * 4;
  LayoutMarkdown(elements, 500, available, {10, 20, 16, 20}, FuzzFixedPitch);
  return 0;
}
