/*
 * Stacks parsed markdown elements into a column and sets their rectangles. LayoutMarkdown walks
 * the elements from top to bottom, asking SpacingOf for the space around each and the measure
 * callback for the size of wrapped text. Rules get their width in a second walk, when the widest
 * text is known.
 */
#include "app/guide/markdown_layout.h"

#include <algorithm>
#include <cmath>

namespace {

std::int32_t Round(double value) { return static_cast<std::int32_t>(std::lround(value)); }

struct Spacing {
  std::int32_t before = 0;
  std::int32_t after = 0;
};

// A list item ends its list with a paragraph's space when the next element
// is no list item, or one of the same level that starts a new list.
bool EndsList(const MarkdownElement& item, const MarkdownElement* next) {
  if (next == nullptr) return false;
  if (!next->IsListItem()) return true;
  // Item 2 followed by item 0 of the same level means that the count was restarted, for example by
  // a blank line between them.
  return next->level == item.level && next->number <= item.number;
}

// With a body line of 20, paragraphs get 14 on either side and list items 8; the first item of a
// level 1 list gets 12 before it, and an item that ends its list 14 after it.
Spacing SpacingOf(const MarkdownElement& element, const MarkdownElement* next, const MarkdownLayoutMetrics& m) {
  const std::int32_t paragraph = Round(0.7 * m.bodyLineHeight);
  switch (element.kind) {
    case MarkdownKind::kHeading: {
      const std::int32_t space =
          FontOf(element) == MarkdownFont::kHeading ? Round(0.7 * m.headingLineHeight) : paragraph;
      return {space, space};
    }
    case MarkdownKind::kBullet:
    case MarkdownKind::kNumbered: {
      const std::int32_t b = Round(0.4 * m.bodyLineHeight);
      Spacing spacing{b, b};
      if (element.level == 1 && element.number == 0) spacing.before = static_cast<std::int32_t>(1.5 * b);
      if (EndsList(element, next)) spacing.after = paragraph;
      return spacing;
    }
    case MarkdownKind::kParagraph:
    case MarkdownKind::kRule:
      break;
  }
  return {paragraph, paragraph};
}

}  // namespace

MarkdownFont FontOf(const MarkdownElement& element) {
  return element.kind == MarkdownKind::kHeading && element.level <= 4 ? MarkdownFont::kHeading : MarkdownFont::kBody;
}

PixelSize LayoutMarkdown(std::vector<MarkdownElement>& elements, std::int32_t column, std::int32_t available,
                         const MarkdownLayoutMetrics& metrics, const MarkdownMeasure& measure) {
  // With 800 available, a column of 500 and a gap2 of 10, both margins are 150. With 400 available
  // they fall back to 10 and unindented text gets 380.
  const std::int32_t left = std::max((available - column) / 2, metrics.gap2);
  const std::int32_t right = std::max(available - left - column, metrics.gap2);
  if (elements.empty()) return {right, 2 * metrics.gap2};

  std::int32_t widest = 0;
  std::int32_t previousAfter = 0;
  std::int32_t bottom = metrics.gap2;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    MarkdownElement& element = elements[i];
    const Spacing spacing = SpacingOf(element, i + 1 < elements.size() ? &elements[i + 1] : nullptr, metrics);
    element.x = element.IsListItem() ? left + element.level * metrics.gap4 : left;
    element.y = i == 0 ? metrics.gap2 : bottom + std::max(previousAfter, spacing.before);
    if (element.kind == MarkdownKind::kRule) {
      element.width = 0;
      element.height = 1;
    } else {
      const PixelSize size = measure(FontOf(element), element.text, available - element.x - right);
      element.width = size.width;
      element.height = size.height;
      widest = std::max(widest, element.x + element.width);
    }
    bottom = element.y + element.height;
    previousAfter = spacing.after;
  }
  for (MarkdownElement& element : elements)
    if (element.kind == MarkdownKind::kRule) element.width = std::max(widest - element.x, 0);
  return {right + widest, bottom + metrics.gap2};
}
