// The guide page's layout: the centred column, the spaces between elements,
// list indents and the rules' width, with text measured by a fixed-pitch
// stand-in (6 pixels a character, 16-pixel body lines, 20-pixel headings).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/guide/markdown_layout.h"
#include "tests/app/guide/guide_fakes.h"

namespace {

constexpr std::int32_t kLayoutPitch = 6;
constexpr MarkdownLayoutMetrics kLayoutMetrics{10, 20, 16, 20};

struct LaidOutPage {
  std::vector<MarkdownElement> elements;
  PixelSize size;
};

LaidOutPage LayOut(std::wstring_view text, std::int32_t column, std::int32_t available) {
  LaidOutPage page{ParseMarkdownLines(text), {}};
  page.size = LayoutMarkdown(page.elements, column, available, kLayoutMetrics, FixedPitchText);
  return page;
}

TEST(MarkdownLayout, NarrowWindowUsesItsWidthLessTheMargins) {
  const std::wstring longLine(200, L'x');
  const LaidOutPage page = LayOut(longLine, 500, 300);
  const MarkdownElement& p = page.elements[0];
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 10);
  EXPECT_EQ(p.width, 276) << "wrapped to 300 - 2 x 10, whole characters";
  EXPECT_EQ(p.height, 5 * 16);
  EXPECT_EQ(page.size, (PixelSize{10 + 10 + 276, 10 + 80 + 10}));
}

TEST(MarkdownLayout, WideWindowCentresTheColumn) {
  const std::wstring longLine(200, L'x');
  const LaidOutPage page = LayOut(longLine, 500, 800);
  const MarkdownElement& p = page.elements[0];
  EXPECT_EQ(p.x, 150);
  EXPECT_EQ(p.width, 498) << "83 characters in the 500-pixel column";
  EXPECT_EQ(page.size.width, 150 + 150 + 498);
}

TEST(MarkdownLayout, SpacesBetweenElementsTakeTheLarger) {
  // Heading 1-4: 0.7 x 20 = 14 both sides; paragraph 0.7 x 16 = 11; items
  // b = round(6.4) = 6, the first top-level item trunc(1.5 x 6) = 9 before,
  // the last item before a paragraph 11 after; heading 5: 11.
  const LaidOutPage page = LayOut(L"## Head\npara\n* one\n* two\nend\n##### small\n1. a\n  1. b\n1. c", 500, 800);
  std::vector<std::int32_t> gaps;
  for (std::size_t i = 1; i < page.elements.size(); ++i)
    gaps.push_back(page.elements[i].y - (page.elements[i - 1].y + page.elements[i - 1].height));
  EXPECT_EQ(gaps, (std::vector<std::int32_t>{14, 11, 6, 11, 11, 11, 6, 6}));
  EXPECT_EQ(page.elements[0].height, 20) << "level 2 in the heading font";
  EXPECT_EQ(page.elements[5].height, 16) << "level 5 in the body font";
}

TEST(MarkdownLayout, ANewListAtTheSameLevelGetsAParagraphSpace) {
  // A blank line ends the list: the next item of the same level opens a
  // new one, and the item before it ends with a paragraph's space (11)
  // instead of an item's (6).
  const LaidOutPage page = LayOut(L"1. a\n1. b\n\n1. c", 500, 800);
  ASSERT_EQ(page.elements.size(), 3u);
  const auto gap = [&](std::size_t i) {
    return page.elements[i].y - (page.elements[i - 1].y + page.elements[i - 1].height);
  };
  EXPECT_EQ(gap(1), 6);
  EXPECT_EQ(gap(2), 11);
}

TEST(MarkdownLayout, ListItemsIndentAndRulesSpanTheWidestText) {
  const LaidOutPage page = LayOut(L"* one\n  * two\n---\nshort", 500, 800);
  ASSERT_EQ(page.elements.size(), 4u);
  EXPECT_EQ(page.elements[0].x, 150 + 20);
  EXPECT_EQ(page.elements[1].x, 150 + 40);
  const MarkdownElement& rule = page.elements[2];
  EXPECT_EQ(rule.x, 150);
  EXPECT_EQ(rule.height, 1);
  EXPECT_EQ(rule.x + rule.width, 150 + 40 + 3 * kLayoutPitch) << "to the right edge of the widest text";
}

TEST(MarkdownLayout, EmptyPageIsTheMarginsOnly) {
  const LaidOutPage page = LayOut(L"", 500, 800);
  EXPECT_EQ(page.size, (PixelSize{150, 20}));
}

}  // namespace
