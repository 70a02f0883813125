#pragma once
// The small markdown the guide view shows: one element per line that shows
// anything, read by fixed line rules. Headings ("#" to "######" and a
// space), horizontal rules (three or more "-", "_" or "*", spaces between
// allowed), bullet items ("* " only), numbered items (digits, "." and a
// space) and paragraphs (everything else, one per line). Leading spaces give
// list items their nesting; there is no inline markup, so emphasis, links
// and code are shown as written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class MarkdownKind : std::int32_t {
  kHeading = 0,
  kParagraph = 1,
  kBullet = 2,
  kNumbered = 3,
  kRule = 4,
};

struct MarkdownElement {
  MarkdownKind kind = MarkdownKind::kParagraph;
  // Headings: the number of "#" (1..6); list items: the nesting depth from
  // 1; otherwise 0.
  std::int32_t level = 0;
  // List items: the 0-based position within its list at its level.
  std::int32_t number = 0;
  // The layout rectangle in view coordinates (MarkdownView::Layout).
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  // The line's text without its markup; empty for rules.
  std::wstring text;

  bool IsListItem() const { return kind == MarkdownKind::kBullet || kind == MarkdownKind::kNumbered; }
};

// The elements of a text split at line feeds; rules at the end are dropped.
std::vector<MarkdownElement> ParseMarkdownLines(std::wstring_view text);
