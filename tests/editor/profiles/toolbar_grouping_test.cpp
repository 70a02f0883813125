/*
 * Pins the element lists behind the four toolbar grouping ids, first by length and then key by key
 * in order. Keys turns a list into one readable line, so a mismatch shows which element moved.
 */
#include "editor/profiles/toolbar_grouping.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/profiles/toolbar_catalogue.h"

namespace {

std::string Keys(std::int32_t grouping) {
  std::string keys;
  // The separator goes in front of every key but the first, so the text has no trailing space.
  for (const std::int32_t id : ToolbarGrouping(grouping)) keys += (keys.empty() ? "" : " ") + std::string(ToolbarElementKey(id));
  return keys;
}

TEST(ToolbarGrouping, TheFourGroupingsListTheirElementsInOrder) {
  EXPECT_EQ(ToolbarGrouping(65718).size(), 26u);
  EXPECT_EQ(ToolbarGrouping(65719).size(), 27u);
  EXPECT_EQ(ToolbarGrouping(65720).size(), 11u);
  EXPECT_EQ(ToolbarGrouping(65721).size(), 27u);
  // An id just past the four groupings, or zero, gives an empty list.
  EXPECT_TRUE(ToolbarGrouping(65722).empty());
  EXPECT_TRUE(ToolbarGrouping(0).empty());
  // These 22 keys open both edit groupings: four more make the 26 of 65718, five more the 27 of
  // 65719. The text ends in a space so that the tails can be appended directly.
  const std::string editHead =
      "LocalMenuBar Separator Undo Stretch Stretch Redo Separator ToolSelect Stretch ToolSegment Stretch ToolPencil "
      "Stretch ToolEraser Stretch ToolScalpel Stretch ToolSlide Stretch ToolZoomXY Stretch Separator ";
  EXPECT_EQ(Keys(65718), editHead + "Snap MouseCursor Separator SegmentTime");
  EXPECT_EQ(Keys(65719), editHead + "ZoomParticle Separator MouseCursor Separator SegmentTime");
  EXPECT_EQ(Keys(65720),
            "NewTrackMenu Stretch Stretch Separator Slice GlobalSolo GlobalMute GlobalRecord Slice Separator TrackTagBar");
  EXPECT_EQ(Keys(65721),
            "Power Separator Stop Stretch Stretch Stretch Play Stretch Stretch Stretch Loop LoopTime Space Record Stretch "
            "Stretch Stretch Metronome PunchIn PunchOut PunchTime Space PlayCursor TempoCursor Separator CPUStatus "
            "MIDIStatus");
}

}  // namespace
