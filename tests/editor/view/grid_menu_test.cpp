/*
 * Tests how a menu command turns one grid code into another, and which items the menu checks or
 * greys for a code. In a code the high hex digit is 1 for plain, 2 for triplet and 3 for dotted,
 * the low digit is the note value counted from the whole note, and 0 alone means Bar.
 */
#include "editor/view/grid_menu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gui/windows/menu_builder.h"
#include "tests/gui/windows/recording_menu_sink.h"

namespace {

// Triplet and dotted each toggle, and each replaces the other: 51 (0x33) becomes 35 (0x23). A note
// value changes only the low digit, so 36 (0x24) becomes 39 (0x27). Commands just outside the
// menu's range leave the code alone.
TEST(GridMenuTest, CommandsMakeTheirCodes) {
  struct Case {
    std::int32_t code;
    int command;
    std::int32_t expected;
  } cases[] = {
      {19, GridMenu::kTripletCommand, 35},      // 1/8 becomes a triplet
      {35, GridMenu::kTripletCommand, 19},      // and back
      {51, GridMenu::kTripletCommand, 35},      // a dotted one becomes a triplet
      {20, GridMenu::kDottedCommand, 52},
      {52, GridMenu::kDottedCommand, 20},
      {37, GridMenu::kDottedCommand, 53},
      {0, GridMenu::kWholeCommand + 2, 18},     // 1/4 from Bar
      {36, GridMenu::kWholeCommand + 7, 39},    // a triplet stays one
      {52, GridMenu::kWholeCommand, 48},
      {21, GridMenu::kBarCommand, 0},
      {21, 33419, 21},                          // not a grid command
      {21, 33407, 21},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridMenu(c.code).CodeForCommand(c.command), c.expected) << c.code << " " << c.command;
}

bool Logged(const RecordingMenuSink& sink, const std::wstring& line) {
  return std::find(sink.log.begin(), sink.log.end(), line) != sink.log.end();
}

TEST(GridMenuTest, TheMenuChecksTheItemsOfTheCode) {
  RecordingMenuSink triplet;
  {
    // The builder's block ends before the log is read, so anything it writes on destruction is
    // included.
    MenuBuilder menu(triplet);
    GridMenu(0x23).Build(menu);
  }
  EXPECT_TRUE(Logged(triplet, L"1:check 33412"));  // 1/8
  EXPECT_TRUE(Logged(triplet, L"1:check 33417"));
  EXPECT_FALSE(Logged(triplet, L"1:check 33418"));
  EXPECT_TRUE(Logged(triplet, L"1:---"));

  RecordingMenuSink bar;
  {
    MenuBuilder menu(bar);
    GridMenu(0).Build(menu);
  }
  EXPECT_TRUE(Logged(bar, L"1:check 33408"));
  EXPECT_TRUE(Logged(bar, L"1:grey 33417"));
  EXPECT_TRUE(Logged(bar, L"1:grey 33418"));
}

}  // namespace
