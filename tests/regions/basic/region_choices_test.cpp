// What the Space and Scrollbar property dialogs store, and which changes
// they announce.
#include <gtest/gtest.h>

#include "editor/profiles/scrollbar_region_type.h"
#include "editor/profiles/space_region_type.h"
#include "regions/basic/region_choices.h"
#include "tests/support/model_fixtures.h"

using tarvik_test::SignalProbe;

// Checks the functions that store a dialog's answer in a descriptor, without opening a dialog.
// Each case starts from known values, attaches a signal probe, stores a choice and compares both
// the result and the number of signals. Only real changes count: going from 1 to 40 moves the
// minimum, maximum and last height but signals twice, because the last height follows silently.
TEST(SpaceRegionChoice, TheHeightBecomesTheFixedHeightAndEachChangeIsAnnounced) {
  struct Case {
    int min, max, last;
    SpaceRegionChoice choice;
    int wantMin, wantMax, wantLast;
    SpaceFill wantFill;
    int signals;
  };
  const Case cases[] = {
      {1, 1, 1, {40, 0, false}, 40, 40, 40, SpaceFill::kBlank, 2},   // min, then max
      {1, 1, 1, {1, 6, true}, 1, 1, 1, SpaceFill::kRecess, 1},       // the fill only; the flag silently
      {20, 9999, 300, {20, 0, false}, 20, 20, 20, SpaceFill::kBlank, 1},  // max follows the min, last lowered
      {8, 8, 8, {3, -1, false}, 3, 3, 3, SpaceFill::kBlank, 2},       // no selection: Blank
      {8, 8, 8, {8, 2, false}, 8, 8, 8, SpaceFill::kShadow, 1},
  };
  for (const Case& c : cases) {
    SpaceRegionType region;
    region.minHeight = c.min;
    region.maxHeight = c.max;
    region.lastHeight = c.last;
    SignalProbe changed(region.Changed);
    StoreSpaceRegionChoice(region, c.choice);
    EXPECT_EQ(region.minHeight, c.wantMin) << c.choice.height;
    EXPECT_EQ(region.maxHeight, c.wantMax) << c.choice.height;
    EXPECT_EQ(region.lastHeight, c.wantLast) << c.choice.height;
    EXPECT_EQ(region.fill, c.wantFill) << c.choice.fill;
    EXPECT_EQ(region.useAsDrag, c.choice.useAsDrag);
    EXPECT_EQ(changed.count, c.signals) << c.choice.height << " " << c.choice.fill;
  }
}

TEST(ScrollbarRegionChoice, OneAnnouncementForEachFlagThatChanged) {
  ScrollbarRegionType region;
  SignalProbe changed(region.Changed);
  // Storing the descriptor's own current choice changes nothing, so no signal may follow.
  StoreScrollbarRegionChoice(region, ScrollbarRegionChoiceOf(region));
  EXPECT_EQ(changed.count, 0);
  // All three flags start as true, so this choice clears the first and the last and leaves the
  // middle one alone, which gives two signals.
  StoreScrollbarRegionChoice(region, {false, true, false});
  EXPECT_EQ(changed.count, 2);
  EXPECT_FALSE(region.showZoomFull);
  EXPECT_TRUE(region.showZoomSelection);
  EXPECT_FALSE(region.showZoomSlider);
}
