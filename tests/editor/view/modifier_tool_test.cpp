/*
 * Tests the choice of a temporary tool from the held keys and the signal that announces a change
 * of it; the signal has to be acquired before use and released afterwards.
 */
#include "editor/view/modifier_tool.h"

#include <gtest/gtest.h>

#include "tests/support/model_fixtures.h"

namespace {

TEST(ModifierToolTest, HeldKeysChooseTheTool) {
  constexpr std::uint32_t kShift = 1, kCtrl = 2, kAlt = 4;
  struct Case {
    std::uint32_t flags;
    int tool;
  } cases[] = {
      {kAlt | kShift, 6}, {kCtrl | kAlt, 7}, {kCtrl | kShift, 8}, {kCtrl | kAlt | kShift, 9},
      {kCtrl, 0},         {kAlt, 0},         {kShift, 0},         {0, 0},
      {kCtrl | kAlt | 0x40, 7},
  };
  // One key alone chooses nothing, and a bit outside the three keys, 0x40, does not disturb the
  // match.
  for (const Case& c : cases) EXPECT_EQ(ModifierToolForFlags(c.flags), c.tool) << c.flags;
}

TEST(ModifierToolTest, AChangeIsAnnouncedOnce) {
  AcquireModifierToolSignal();
  ASSERT_NE(ModifierToolSignal(), nullptr);
  {
    // The probe lives in this block so that it lets go before the signal is released.
    tarvik_test::SignalProbe probe(*ModifierToolSignal());
    UpdateModifierTool(0u);
    // The first update may or may not be a change, depending on the state before, so counting
    // starts after it.
    const int before = probe.count;
    UpdateModifierTool(6u);
    EXPECT_EQ(CurrentModifierTool(), 7);
    UpdateModifierTool(6u);
    EXPECT_EQ(probe.count, before + 1);
    UpdateModifierTool(2u);
    EXPECT_EQ(CurrentModifierTool(), 0);
    EXPECT_EQ(probe.count, before + 2);
  }
  ReleaseModifierToolSignal();
}

}  // namespace
