/*
 * Checks how an edited choice is written back to a Tracks region descriptor. Each table row takes
 * the choice of a fresh descriptor, alters it and stores it, then compares the descriptor's fields
 * and the number of Changed signals.
 */
#include "regions/tracks/tracks_region_choice.h"

#include <gtest/gtest.h>

#include "tests/support/model_fixtures.h"

namespace {

TEST(TracksRegionChoice, EachChangedSettingIsStoredWithinItsRangeAndSignalledOnce) {
  struct Case {
    const char* what;
    void (*change)(TracksRegionChoice&);
    void (*check)(const TracksRegionType&);
    int signals;
  };
  const Case cases[] = {
      {"nothing", [](TracksRegionChoice&) {}, [](const TracksRegionType&) {}, 0},
      {"track space 25 is read as 10", [](TracksRegionChoice& c) { c.trackSpace = 25; },
       [](const TracksRegionType& r) { EXPECT_EQ(r.trackSpace, 10); }, 1},
      {"track space 0 is read as 1", [](TracksRegionChoice& c) { c.trackSpace = 0; },
       [](const TracksRegionType& r) { EXPECT_EQ(r.trackSpace, 1); }, 1},
      {"slider with value on knob, no meters",
       [](TracksRegionChoice& c) {
         c.controlType = 4;
         c.meterMode = 0;
       },
       [](const TracksRegionType& r) {
         // The choice holds plain numbers; storing turns 4 into the slider with readout and 0 into
         // no meters.
         EXPECT_EQ(r.controlType, TrackControlType::kSliderReadout);
         EXPECT_EQ(r.meterMode, TrackMeterMode::kNone);
       },
       2},
      {"two switches",
       [](TracksRegionChoice& c) {
         // Flipping instead of assigning makes both switches differ from the descriptor, so two
         // signals are due.
         c.switches[0] = !c.switches[0];
         c.switches[8] = !c.switches[8];
       },
       [](const TracksRegionType& r) {
         EXPECT_FALSE(r.showChain);
         EXPECT_TRUE(r.showCurvePoints);
       },
       2},
      // A minimum over the maximum raises the maximum; the last height ends
      // between them.
      {"minimum 200, maximum 100",
       [](TracksRegionChoice& c) {
         c.minHeight = 200;
         c.maxHeight = 100;
       },
       [](const TracksRegionType& r) {
         EXPECT_EQ(r.minHeight, 200);
         EXPECT_EQ(r.maxHeight, 200);
         // The last height of 150 set below lies under the new minimum of 200 and is raised to it,
         // which accounts for the third signal.
         EXPECT_EQ(r.lastHeight, 200);
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TracksRegionType region;
    region.lastHeight = 150;
    TracksRegionChoice choice = TracksRegionChoiceOf(region);
    c.change(choice);
    // The probe is attached after the descriptor is prepared, so it counts only what storing
    // signals.
    tarvik_test::SignalProbe changed(region.Changed);
    StoreTracksRegionChoice(region, choice);
    c.check(region);
    EXPECT_EQ(changed.count, c.signals);
  }
}

}  // namespace
