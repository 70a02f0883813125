/*
 * Checks, table by table, the readers that turn stored placement text into values: a leading
 * integer, a rectangle of four numbers and a show state. Unusable text gives no value in the first
 * two and state 1 in the last.
 */
#include "gui/windows/placement_values.h"

#include <gtest/gtest.h>

namespace {

TEST(PlacementValues, NumbersReadLikePercentD) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // Leading spaces and a sign are accepted and reading stops at the first other character. A
  // number one past the int range gives no value instead of wrapping. The smallest int is written
  // as a subtraction because 2147483648 itself does not fit an int.
  const Case cases[] = {{"12", 12},          {"  -7x", -7},        {"+3", 3},          {"", std::nullopt},
                        {"x1", std::nullopt}, {"-", std::nullopt}, {"2147483647", 2147483647},
                        {"-2147483648", -2147483647 - 1},          {"2147483648", std::nullopt},
                        {"99999999999999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseLeadingInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(PlacementValues, WindowPositionsNeedAllFourNumbers) {
  struct Case {
    const char* text;
    std::optional<Rect> rect;
  };
  // Spaces may stand before a number but not before a comma, and text after the fourth number is
  // ignored.
  const Case cases[] = {
      {"10,20,300,200", Rect{10, 20, 300, 200}},
      {" 10, -20, 300,200 and more", Rect{10, -20, 300, 200}},
      {"10,20,300", std::nullopt},
      {"10 ,20,300,200", std::nullopt},  // the separator follows the number at once
      {"10,20,,200", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseWindowPos(c.text), c.rect) << '"' << c.text << '"';
}

TEST(PlacementValues, FrameWordsMatchWholeAndInAnyCase) {
  struct Case {
    const char* text;
    int state;
  };
  // A trailing space or a shortened word is no match and falls back to 1.
  const Case cases[] = {{"Maximized", 3}, {"maximized", 3}, {"MINIMIZED", 2}, {"Maximized ", 1},
                        {"Max", 1},       {"", 1},          {"Normal", 1}};
  for (const Case& c : cases) EXPECT_EQ(ShowStateFromFrameText(c.text), c.state) << '"' << c.text << '"';
}

}  // namespace
