// How the Event List Region Properties store an answer: heights kept in
// order with the last height between them, the mode, and the bar width
// whose change is told only while a bar shows.
#include "regions/eventlist/event_list_choice.h"

#include <gtest/gtest.h>

#include "editor/profiles/event_list_region_type.h"
#include "tests/support/model_fixtures.h"

namespace {

using tarvik_test::SignalProbe;

TEST(EventListChoiceTest, AnswersAreStoredInOrderAndEachChangeIsTold) {
  struct Case {
    const char* what;
    EventListChoice choice;
    int minHeight, maxHeight, lastHeight;
    PercentMode mode;
    int barWidth;
    int signals;
  };
  // Every case starts from 20..300, last 100, Bar, width 40.
  const Case cases[] = {
      {"nothing changed", {20, 300, 1, 40}, 20, 300, 100, PercentMode::kBar, 40, 0},
      {"minimum above the last", {150, 300, 1, 40}, 150, 300, 150, PercentMode::kBar, 40, 1},
      {"maximum below the last", {20, 60, 1, 40}, 20, 60, 60, PercentMode::kBar, 40, 1},
      // The last height, lowered to the maximum first, stays below (clamped when used).
      {"maximum below the minimum", {200, 50, 1, 40}, 200, 200, 50, PercentMode::kBar, 40, 3},
      {"no mode selected", {20, 300, -1, 40}, 20, 300, 100, PercentMode::kValue, 40, 1},
      {"bar width under 10", {20, 300, 2, 3}, 20, 300, 100, PercentMode::kValueAndBar, 10, 2},
  };
  for (const Case& c : cases) {
    EventListRegionType region;
    region.minHeight = 20;
    region.maxHeight = 300;
    region.lastHeight = 100;
    region.percentMode = PercentMode::kBar;
    SignalProbe changed(region.Changed);
    StoreEventListChoice(region, c.choice);
    EXPECT_EQ(region.minHeight, c.minHeight) << c.what;
    EXPECT_EQ(region.maxHeight, c.maxHeight) << c.what;
    EXPECT_EQ(region.lastHeight, c.lastHeight) << c.what;
    EXPECT_EQ(region.percentMode, c.mode) << c.what;
    EXPECT_EQ(region.barWidth, c.barWidth) << c.what;
    EXPECT_EQ(changed.count, c.signals) << c.what;
  }
  // A new width while only the value shows is stored untold.
  EventListRegionType region;
  SignalProbe changed(region.Changed);
  StoreEventListChoice(region, {0, 9999, 0, 80});
  EXPECT_EQ(region.barWidth, 80);
  EXPECT_EQ(changed.count, 0);
}

}  // namespace
