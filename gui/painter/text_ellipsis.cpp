#include "gui/painter/text_ellipsis.h"

std::wstring ShortenWithEllipsis(std::wstring_view text, std::int32_t width, const TextMeasure& measure) {
  if (measure(text) <= width) return std::wstring(text);
  const auto shortened = [&](std::size_t kept) { return std::wstring(text.substr(0, kept)) + L'\u2026'; };
  if (measure(shortened(0)) > width) return {};
  // Widths grow with the characters kept: the longest fitting beginning by halving.
  std::size_t fits = 0;
  std::size_t tooLong = text.size();
  while (tooLong - fits > 1) {
    const std::size_t middle = fits + (tooLong - fits) / 2;
    if (measure(shortened(middle)) <= width) fits = middle;
    else tooLong = middle;
  }
  return shortened(fits);
}
