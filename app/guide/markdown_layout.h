#pragma once
// Where the guide view puts its markdown elements: a column of at most the
// given width, centred in the available width with at least Gap2 on either
// side, elements one below the other with the larger of the spaces after
// and before them between, list items indented by Gap4 per level, text
// word-wrapped to the width left of the column. Rules span the widest text.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "app/guide/markdown_lines.h"
#include "gui/geometry/rect.h"

// The two fonts of the view: the body font (the application's font 2) and
// the heading font (font 3).
enum class MarkdownFont : std::int32_t { kBody, kHeading };

// Headings of level 1 to 4 take the heading font, all other text the body.
MarkdownFont FontOf(const MarkdownElement& element);

struct MarkdownLayoutMetrics {
  std::int32_t gap2 = 0;
  std::int32_t gap4 = 0;
  std::int32_t bodyLineHeight = 0;     // font 2
  std::int32_t headingLineHeight = 0;  // font 3
};

// The size of text word-wrapped to width in a font.
using MarkdownMeasure = std::function<PixelSize(MarkdownFont font, std::wstring_view text, std::int32_t width)>;

// Sets every element's rectangle; returns the content size.
PixelSize LayoutMarkdown(std::vector<MarkdownElement>& elements, std::int32_t column, std::int32_t available,
                         const MarkdownLayoutMetrics& metrics, const MarkdownMeasure& measure);
