// The pitch editor's strip and layout against a fake pitch plug-in.
#include <gtest/gtest.h>

#include "fxeditors/pitch_editor.h"
#include "gui/widgets/widget_event.h"
#include "tests/fxeditors/editor_test_support.h"

namespace {

using namespace tarvik_test;

// Lays out a pitch editor over a fake plug-in, then checks where its parts lie, how points on the
// strip become values, and which calls a gesture sends. The strip edits parameter 0, with 0.5 as
// no transposition, and the mix knob edits parameter 1. The mapping is also tested through static
// functions that need no editor.
class PitchEditorTest : public EditorTest {
 protected:
  // The editor is already built by its member initialiser when this body runs. The button size has
  // to be set before Layout, which takes its measures from it.
  PitchEditorTest() : device(2, 2) {
    device.uniqueId = kOwnPitchId;
    device.version = 1000;
    device.parameters = {L"Pitch", L"Mix"};
    device.values = {0.25f, 0.5f};
    TheEffectEditorServices().buttonSize = 21;  // spacing 5
    editor.Layout({400, 0}, false, {400, 0});
  }
  ~PitchEditorTest() override { editor.Destroy(); }

  void PressStrip(std::int32_t x, std::uint32_t flags = 0) {
    WidgetEvent e{kEventLeftButton, flags, x, 5};
    editor.Strip().OnLeftDown(e);
  }

  FakePluginDevice device;
  PitchEditor& editor = *new PitchEditor(&device, *track, EffectEditorMode::PluginWindow);
};

// From the top: 6, a knob of 25, 1, the strip of 21, 1, a knob of 25 and 6 again, 85 in all.
TEST_F(PitchEditorTest, TheMinimumHeightGivesTheStripOneButtonAndEqualMargins) {
  // 3 × 21 + 2 × 5 + 12.
  EXPECT_EQ(editor.RectRef().height, 85);
  EXPECT_EQ(editor.PitchKnob().RectRef(), (Rect{6, 6, 388, 25}));
  EXPECT_EQ(editor.Strip().RectRef(), (Rect{6, 32, 388, 21}));
  EXPECT_EQ(editor.MixKnob().RectRef(), (Rect{6, 54, 388, 25}));
  EXPECT_EQ(editor.RectRef().height - editor.MixKnob().RectRef().Bottom(), 6);
}

// A point x on a strip of width 399 lies at (x + 1) / 400, held to 0 to 1. For x = 300 that is
// 18.06 of 24 semitones, snapped to 18; for 204 it is 12.3, snapped to 12.
TEST(PitchStripMapping, PointsMapOntoTwelveSemitonesEachWayAndSnap) {
  struct Case {
    std::int32_t x;
    bool snap;
    float value;
  } cases[] = {
      {-50, true, 0.0f},  {-50, false, 0.0f}, {399, true, 1.0f}, {1000, false, 1.0f},
      {199, true, 0.5f},  {300, true, 18.0f / 24.0f},  {204, false, 205.0f / 400.0f},
      {204, true, 0.5f},  // within half a semitone of the centre
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << (c.snap ? " snapped" : ""));
    EXPECT_FLOAT_EQ(PitchStrip::ValueAt(c.x, 399, c.snap), c.value);
  }
  EXPECT_EQ(PitchStrip::GradientIndex(0.5f), 0);
  EXPECT_EQ(PitchStrip::GradientIndex(0.0f), 255);
  EXPECT_EQ(PitchStrip::GradientIndex(1.0f), 255);
  // Halfway to the end is 127.5, cut down to 127.
  EXPECT_EQ(PitchStrip::GradientIndex(0.75f), 127);
  // The centre tick lies where the bar of no transposition starts.
  EXPECT_EQ(PitchStrip::TickX(398, 0), 398 / 2);
  EXPECT_EQ(PitchStrip::BarEnd(398, 0.5f), 398 / 2);
}

TEST_F(PitchEditorTest, APressSetsThePressedSemitoneAtOnceInOneBracketAndARightPressTakesItBack) {
  PressStrip(291);  // (291 + 1) / 389 of the way: 18 of 24 semitones
  EXPECT_TRUE(editor.Strip().IsDragging());
  EXPECT_FLOAT_EQ(device.values[0], 0.75f);
  WidgetEvent move{kEventMouseMove, 0, 0, 5};
  editor.Strip().OnMouseMove(move);
  EXPECT_FLOAT_EQ(device.values[0], 0.0f);
  WidgetEvent right{kEventRightButton, 0, 0, 5};
  editor.Strip().OnRightDown(right);
  EXPECT_FALSE(editor.Strip().IsDragging());
  EXPECT_FLOAT_EQ(device.values[0], 0.25f);
  // The pressed value is sent before the bracket opens, so the right press has to restore the 0.25
  // from before the press, not the 0.75 it set.
  EXPECT_EQ(device.calls.front(), "set 0 0.75");
  EXPECT_EQ(device.calls[1], "begin 0");
  EXPECT_EQ(device.calls.back(), "end 0");
  // With Shift the pressed point itself, unsnapped.
  device.calls.clear();
  PressStrip(100, kEventShift);
  EXPECT_FLOAT_EQ(device.values[0], 101.0f / 389.0f);
  WidgetEvent release{kEventLeftButton, kEventReleased, 100, 5};
  editor.Strip().OnLeftUp(release);
  EXPECT_EQ(device.calls.back(), "end 0");
}

// Neither reset opens a bracket; each is one plain set.
TEST_F(PitchEditorTest, CtrlClicksResetTheStripToTheCentreAndMixToFull) {
  PressStrip(10, kEventCtrl);
  EXPECT_FALSE(editor.Strip().IsDragging());
  EXPECT_EQ(device.calls, (std::vector<std::string>{"set 0 0.5"}));
  PressStrip(10, kEventCtrl);  // already there: nothing sent
  EXPECT_EQ(device.calls.size(), 1u);
  WidgetEvent ctrl{kEventLeftButton, kEventCtrl, 5, 5};
  editor.MixKnob().OnLeftDown(ctrl);
  EXPECT_EQ(device.calls.back(), "set 1 1");
}

}  // namespace
