/*
 * Checks that hovering a pulsing tool button stops the pulse and brings its icon from alpha 40
 * back to 255.
 */
#include "gui/controls/tool_button.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolButtonTest, HoveringEndsThePulseAndRestoresTheIconOpacity) {
  ToolButton button;
  button.SetShown(true);
  button.toolHint.SetPulsing(true);
  button.imageAlpha = 40;  // mid-pulse
  button.OnHoverChanged(true);
  EXPECT_FALSE(button.toolHint.IsPulsing());
  EXPECT_EQ(button.imageAlpha, 255);
  EXPECT_EQ(button.CurrentIconAlpha(), 255);
}

}  // namespace
