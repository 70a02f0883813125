// How the Mixer Region Properties answer reaches the descriptor: height
// limits kept in order, the pan control's list items, one changed signal
// per changed setting and none without a change.
#include "regions/mixer/mixer_region_choice.h"

#include <gtest/gtest.h>

#include "tests/support/model_fixtures.h"

namespace {

// An answer travels from the region through MixerRegionChoiceOf and back through
// StoreMixerRegionChoice. The probe counts the signals the store sends on the way back.
TEST(MixerRegionChoice, StoresTheAnswerWithOneSignalPerChangedSetting) {
  MixerRegionType region;
  region.lastHeight = 400;
  tarvik_test::SignalProbe changes(region.Changed);

  StoreMixerRegionChoice(region, MixerRegionChoiceOf(region));
  EXPECT_EQ(changes.count, 0) << "an unchanged answer";

  MixerRegionChoice choice = MixerRegionChoiceOf(region);
  choice.minHeight = 500;
  choice.maxHeight = 50;
  // Item 2 of the dock list stands for the right side, and item 0 of the control list for the
  // dial.
  choice.masterDock = 2;
  choice.controlItem = 0;
  choice.scrollbarAlways = true;
  StoreMixerRegionChoice(region, choice);
  EXPECT_EQ(region.minHeight, 500);
  EXPECT_EQ(region.maxHeight, 500) << "a maximum below the minimum becomes the minimum";
  // The last height of 400 is under the new minimum of 500, so it is raised with the limits.
  EXPECT_EQ(region.lastHeight, 500);
  EXPECT_EQ(region.settings.masterDockMode, MixerDockMode::kRight);
  EXPECT_EQ(region.settings.controlType, MixerControlType::kDial);
  EXPECT_TRUE(region.settings.scrollbarAlways);
  // Only five fields of the answer were altered; the sixth signal is for the last height.
  EXPECT_EQ(changes.count, 6) << "minimum, maximum, last height, master dock, control type, scroll bar";

  struct Item {
    MixerControlType type;
    int item;
  };
  for (const Item& c : {Item{MixerControlType::kDial, 0}, Item{MixerControlType::kSliderPopup, 1},
                        Item{MixerControlType::kSliderReadout, 2}, Item{MixerControlType(2), -1}}) {
    region.settings.controlType = c.type;
    choice = MixerRegionChoiceOf(region);
    EXPECT_EQ(choice.controlItem, c.item) << int(c.type);
    // The type was written past the store, so the count starts afresh and holds only what the
    // store sends.
    changes.count = 0;
    StoreMixerRegionChoice(region, choice);
    EXPECT_EQ(region.settings.controlType, c.type) << "no item keeps the type";
    EXPECT_EQ(changes.count, 0);
  }
}

}  // namespace
