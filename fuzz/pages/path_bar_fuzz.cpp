// The file browser's path bar on arbitrary stored folders (the setup's
// FilePath, as UTF-8): the walk up the ancestors ends within the path's
// length, the segments end further left the farther up they are, and a
// point picks the segment whose end lies just past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/utf8.h"
#include "pages/browser/path_bar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring path = FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto width = [](std::wstring_view text) { return static_cast<std::int32_t>(text.size()); };
  const std::vector<std::int32_t> widths = MeasurePathBar(path, 10, width);
  if (widths.size() > path.size()) std::abort();
  for (std::size_t i = 1; i < widths.size(); ++i)
    if (widths[i] >= widths[i - 1]) std::abort();
  // Just inside each segment's end its own ancestor or a farther one; at
  // the end a nearer one.
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const std::int32_t inside = PathBarSegmentAt(widths, widths[i] - 1);
    const std::int32_t past = PathBarSegmentAt(widths, widths[i]);
    if (inside < static_cast<std::int32_t>(i) || past >= static_cast<std::int32_t>(i) || past < -1) std::abort();
  }
  const std::wstring top = AncestorFolderPath(path, static_cast<std::int32_t>(widths.size()) + 1);
  if (top.size() > path.size()) std::abort();
  return 0;
}
