// Dragging, resetting and cancelling a knob against a fake plug-in.
#include <gtest/gtest.h>

#include "fxeditors/editor_text.h"
#include "fxeditors/knob_control.h"
#include "gui/widgets/widget_event.h"
#include "tests/fxeditors/editor_test_support.h"

namespace {

using namespace tarvik_test;

// Drives one knob through its mouse handlers and checks the value it leaves in a fake plug-in and
// the calls it makes on the way. A press opens a begin and end bracket, moves send values within
// it, and a release or a right press closes it. A last test, apart from the fixture, checks how a
// unit is joined to a value's text.
class KnobControlTest : public EditorTest {
 protected:
  // The knob edits parameter 1 with 1.0 as its default. Its rectangle is set before PlaceDial,
  // which puts the dial inside it.
  KnobControlTest() : device(2, 2) {
    device.parameters = {L"a", L"b"};
    device.values = {0.5f, 0.25f};
    knob.Setup(&editor, 1, L"Mix", 1.0f);
    knob.SetRect({0, 0, 120, 24});
    knob.PlaceDial();
  }
  ~KnobControlTest() override { editor.Destroy(); }

  void Press(Point at, std::uint32_t flags = 0) {
    WidgetEvent e{kEventLeftButton, flags, at.x, at.y};
    knob.OnLeftDown(e);
  }
  void Move(Point at) {
    WidgetEvent e{kEventMouseMove, 0, at.x, at.y};
    knob.OnMouseMove(e);
  }
  void Release() {
    WidgetEvent e{kEventLeftButton, kEventReleased};
    knob.OnLeftUp(e);
  }

  // The device is declared before the editor because the editor's initialiser takes its address.
  FakePluginDevice device;
  TestEffectEditor& editor = *new TestEffectEditor(&device, track);
  KnobControl knob;
};

// Steps are whole: 3 pixels move nothing, while -40 give ten steps down, from 0.25 to 0.15. Right
// and up raise the value, left and down lower it. With Shift, 20 pixels down are ten hundredths of
// a percent, giving 0.249.
TEST_F(KnobControlTest, ADragMovesOnePercentPerFourPixelsAndFineByAHundredthPerTwoInOneBracket) {
  struct Case {
    std::uint32_t flags;
    Point to;
    float value;
  } cases[] = {
      {0, {4, 0}, 0.26f},        {0, {0, -8}, 0.27f},      {0, {3, 0}, 0.25f},  {0, {-40, 0}, 0.15f},
      {kEventShift, {2, 0}, 0.2501f}, {kEventShift, {0, 20}, 0.249f}, {0, {4000, 0}, 1.0f}, {0, {-4000, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y << " flags " << c.flags);
    device.values[1] = 0.25f;
    device.calls.clear();
    Press({0, 0}, c.flags);
    EXPECT_TRUE(knob.IsDragging());
    Move(c.to);
    Release();
    EXPECT_FALSE(knob.IsDragging());
    EXPECT_NEAR(device.values[1], c.value, 1e-5f);
    ASSERT_EQ(device.calls.size(), 3u);
    EXPECT_EQ(device.calls.front(), "begin 1");
    EXPECT_EQ(device.calls.back(), "end 1");
  }
}

TEST_F(KnobControlTest, CtrlClickSetsTheDefaultOnceWithoutABracket) {
  Press({10, 10}, kEventCtrl);
  EXPECT_FALSE(knob.IsDragging());
  EXPECT_EQ(device.calls, (std::vector<std::string>{"set 1 1"}));
  Press({10, 10}, kEventCtrl);  // already at the default: nothing sent
  EXPECT_EQ(device.calls.size(), 1u);
}

TEST_F(KnobControlTest, ARightPressDuringADragRestoresTheValueAndEndsTheGesture) {
  Press({0, 0});
  Move({40, 0});
  EXPECT_NEAR(device.values[1], 0.35f, 1e-5f);
  WidgetEvent right{kEventRightButton, 0, 40, 0};
  knob.OnRightDown(right);
  EXPECT_FALSE(knob.IsDragging());
  EXPECT_EQ(device.values[1], 0.25f);
  EXPECT_EQ(device.calls.back(), "end 1");
}

// Both cases must leave the knob idle: a hidden dial sends no call, and a lost instance leaves
// nothing to edit.
TEST_F(KnobControlTest, WithoutADialOrAnInstanceAPressStartsNoDrag) {
  knob.showKnob = false;
  Press({0, 0});
  EXPECT_FALSE(knob.IsDragging());
  EXPECT_TRUE(device.calls.empty());
  knob.showKnob = true;
  device.ReleaseRefs();  // the instance goes away: the editor's link clears
  EXPECT_EQ(editor.Instance(), nullptr);
  Press({0, 0});
  EXPECT_FALSE(knob.IsDragging());
}

TEST(EditorValueText, TheUnitFollowsAfterABlankUnlessItIsOnlyBlanks) {
  FakePluginDevice device(2, 2);
  device.units = {L" dB ", L"   ", L""};
  EXPECT_EQ(ParameterValueText(device, 0), L"v0 dB");
  EXPECT_EQ(ParameterValueText(device, 1), L"v1");
  EXPECT_EQ(ParameterValueText(device, 2), L"v2");
}

}  // namespace
