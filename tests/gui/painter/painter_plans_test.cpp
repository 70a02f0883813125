// The portable parts of painting: alpha tiles, the brush cache, the
// anti-aliased line walk and line breaking.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "gui/painter/alpha_tiles.h"
#include "gui/painter/antialiased_line.h"
#include "gui/painter/brush_cache.h"
#include "gui/painter/text_wrap.h"

namespace {

using Pixels = std::map<std::pair<int, int>, int>;

Pixels Walk(Point a, Point b, const Rect& clip, bool includeEnd) {
  Pixels pixels;
  WalkAntialiasedLine(a, b, clip, includeEnd, [&](int x, int y, std::uint8_t alpha) {
    EXPECT_EQ(pixels.count({x, y}), 0u) << "pixel drawn twice " << x << "," << y;
    pixels[{x, y}] = alpha;
  });
  return pixels;
}

const Rect kEverywhere{-1000, -1000, 3000, 3000};

}  // namespace

TEST(AlphaTiles, A600By300FillIsSixTiles) {
  const std::vector<Rect> tiles = PlanAlphaTiles({10, 20, 600, 300});
  const std::vector<Rect> expected = {{10, 20, 256, 256},  {266, 20, 256, 256},  {522, 20, 88, 256},
                                      {10, 276, 256, 44}, {266, 276, 256, 44}, {522, 276, 88, 44}};
  EXPECT_EQ(tiles, expected);
  EXPECT_EQ(PlanAlphaTiles({0, 0, 1, 1}).size(), 1u);
  EXPECT_TRUE(PlanAlphaTiles({0, 0, 0, 5}).empty());
}

TEST(BrushCache, The65thColourReplacesTheNewestAndTheOlderStay) {
  BrushCache cache;
  std::vector<int> brushes(70);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(cache.Add(static_cast<std::uint32_t>(i + 1), &brushes[i]), nullptr);
  EXPECT_EQ(cache.Count(), 64);
  EXPECT_EQ(cache.Add(65, &brushes[64]), &brushes[63]);
  EXPECT_EQ(cache.Count(), 64);
  for (int i = 0; i < 63; ++i) EXPECT_EQ(cache.Find(static_cast<std::uint32_t>(i + 1)), &brushes[i]);
  EXPECT_EQ(cache.Find(64), nullptr);
  EXPECT_EQ(cache.Find(65), &brushes[64]);
  static int released = 0;
  cache.Clear([](void*) { ++released; });
  EXPECT_EQ(released, 64);
  EXPECT_EQ(cache.Count(), 0);
}

TEST(AntialiasedLine, AlphasAtTheListedPointsInBothDirections) {
  const Pixels forward = Walk({10, 10}, {20, 13}, kEverywhere, false);
  const Pixels backward = Walk({20, 13}, {10, 10}, kEverywhere, false);
  const std::vector<std::tuple<int, int, int>> listed = {{11, 10, 179}, {11, 11, 76}, {14, 11, 204},
                                                         {14, 12, 51},  {19, 12, 76}, {19, 13, 179}};
  for (const auto& [x, y, alpha] : listed) {
    EXPECT_EQ(forward.at({x, y}), alpha) << x << "," << y;
    EXPECT_EQ(backward.at({x, y}), alpha) << x << "," << y;
  }
  // Each end opaque only as the start, or with includeEnd.
  EXPECT_EQ(forward.at({10, 10}), 255);
  EXPECT_EQ(forward.count({20, 13}), 0u);
  EXPECT_EQ(backward.at({20, 13}), 255);
  EXPECT_EQ(backward.count({10, 10}), 0u);
  EXPECT_EQ(Walk({10, 10}, {20, 13}, kEverywhere, true).at({20, 13}), 255);
}

TEST(AntialiasedLine, ClippingLeavesOutPixelsButNeverChangesAnAlpha) {
  struct Case {
    Point a, b;
    Rect clip;
  };
  const Case cases[] = {
      {{10, 10}, {20, 13}, {13, 0, 5, 100}},   // both ends cut off
      {{20, 13}, {10, 10}, {0, 11, 100, 2}},   // cut in y
      {{3, 50}, {9, 10}, {0, 20, 100, 15}},    // steep, x falling
      {{-40, 7}, {300, 91}, {0, 0, 64, 64}},   // long, starts outside
      {{5, 5}, {6, 100}, {5, 40, 2, 3}},
  };
  for (const Case& c : cases) {
    const Pixels whole = Walk(c.a, c.b, kEverywhere, true);
    const Pixels clipped = Walk(c.a, c.b, c.clip, true);
    Pixels expected;
    for (const auto& [p, alpha] : whole)
      if (p.first >= c.clip.x && p.first < c.clip.Right() && p.second >= c.clip.y && p.second < c.clip.Bottom())
        expected[p] = alpha;
    EXPECT_EQ(clipped, expected);
    EXPECT_FALSE(clipped.empty());
  }
}

TEST(AntialiasedLine, SteepLinesStepAlongYAndShareAlphaAcrossX) {
  const Pixels steep = Walk({0, 0}, {3, 10}, kEverywhere, true);
  for (int y = 1; y < 10; ++y) {
    int sum = 0;
    for (int x = -1; x <= 4; ++x) sum += steep.count({x, y}) != 0 ? steep.at({x, y}) : 0;
    EXPECT_EQ(sum, 255) << y;
  }
}

namespace {

// Every character is one unit wide and the line height 10.
std::vector<std::wstring> Break(const std::wstring& text, int width, std::vector<int>* tops = nullptr) {
  std::vector<std::wstring> lines;
  BreakTextLines(
      text.data(), text.size(), width,
      [&](std::size_t, std::size_t count, std::int32_t w) {
        return TextFit{true, std::min<std::size_t>(count, static_cast<std::size_t>(w)), static_cast<int>(count), 10};
      },
      [&](std::size_t start, std::size_t count, std::int32_t top, const TextFit&, bool) {
        lines.push_back(text.substr(start, count));
        if (tops != nullptr) tops->push_back(top);
      });
  return lines;
}

}  // namespace

TEST(TextWrap, LinesBreakAtSpacesOnly) {
  struct Case {
    std::wstring text;
    int width;
    std::vector<std::wstring> lines;
  };
  const Case cases[] = {
      {L"abc def", 5, {L"abc", L"def"}},
      {L"abcdefgh", 5, {L"abcde", L"fgh"}},          // a long word is cut
      {L"abc    def", 5, {L"abc  ", L"def"}},       // the rest of a run of spaces is skipped
      {L"abc def   ", 5, {L"abc", L"def  "}},       // trailing spaces end the text
      {L"ab\tcd\nef", 5, {L"ab\tcd", L"\nef"}},     // tabs and line feeds are characters
      {L"a b c", 3, {L"a b", L"c"}},
      {L"abc", 0, {L"a", L"b", L"c"}},              // at least one character a line
      {L"abcde fg", 5, {L"abcde", L"fg"}},          // the break falls on the space
  };
  for (const Case& c : cases) EXPECT_EQ(Break(c.text, c.width), c.lines) << std::string(c.text.begin(), c.text.end());
  std::vector<int> tops;
  Break(L"aa bb cc", 2, &tops);
  EXPECT_EQ(tops, (std::vector<int>{0, 10, 20}));
}
