/*
 * Checks the arithmetic that ties zoom, knob position, wheel and scroll offset together, then the
 * slider that uses zoom as its value. The slider keeps no zoom of its own here: it reads and
 * writes a local variable through two callbacks, and mouse events are handed to it directly.
 */
#include "regions/mixer/mixer_zoom_slider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gui/widgets/widget_event.h"

namespace {

TEST(MixerZoomLaw, TheKnobRunsOverTheSquareRootLawAndOneHasItsPixel) {
  constexpr int kTravel = 126;
  EXPECT_NEAR(MixerZoomFraction(0.2), 0.1, 1e-12);
  EXPECT_NEAR(MixerZoomFraction(3.0), 1.1, 1e-12);
  // The knob's offset runs against the zoom: the top of the travel is the largest zoom.
  EXPECT_EQ(MixerKnobOffset(3.0, kTravel), 0);
  EXPECT_EQ(MixerKnobOffset(0.2, kTravel), kTravel);
  // Knob positions are whole pixels, so without special care the way back would miss 1.0 slightly.
  EXPECT_EQ(MixerZoomAtKnob(MixerKnobOffset(1.0, kTravel), kTravel), 1.0) << "exactly";
  EXPECT_NE(MixerZoomAtKnob(MixerKnobOffset(1.0, kTravel) + 1, kTravel), 1.0);
  EXPECT_EQ(MixerZoomAtKnob(-20, kTravel), 3.0);
  EXPECT_NEAR(MixerZoomAtKnob(kTravel + 20, kTravel), 0.2, 1e-12);
  struct Wheel {
    double zoom, notches, after;
  };
  // A notch is 0.01 and results fall on whole hundredths: 1.504 less one notch gives 1.49. 2.995
  // plus one would pass 3.0 and is held there.
  for (const Wheel& c : {Wheel{1.0, 1, 1.01}, Wheel{2.995, 1, 3.0}, Wheel{3.0, 5, 3.0}, Wheel{0.21, -3, 0.2},
                         Wheel{1.504, -1, 1.49}})
    EXPECT_NEAR(MixerZoomAfterWheel(c.zoom, c.notches), c.after, 1e-12) << c.zoom << " " << c.notches;
  // Comparisons with NaN are false, so a plain range check would let it through.
  EXPECT_EQ(ClampMixerZoom(NAN), 1.0);
}

TEST(MixerZoomLaw, TheFocusStripKeepsItsPlaceAndANarrowViewportKeepsItsLeftEdge) {
  struct Case {
    MixerStripPlace before, after;
    int scroll, viewport, panel, offset;
  };
  // Halfway case: 488 - 3 - 300 = 185 of 500 - 121 - 3 = 376. The new range is 500 - 241 - 3 =
  // 256, giving 126, and 976 - 3 - 126 = 847.
  const Case cases[] = {
      // At the viewport's left edge it stays there.
      {{303, 121, 3}, {603, 241, 3}, 300, 500, 3000, 600},
      // Halfway along (185 of 376 pixels), it stays halfway (126 of 256).
      {{488, 121, 3}, {976, 241, 3}, 300, 500, 3000, 847},
      // A viewport no wider than the strip: no division by zero, the strip
      // keeps its left edge 97 pixels in.
      {{400, 121, 3}, {800, 241, 3}, 300, 100, 3000, 700},
      {{400, 121, 3}, {800, 241, 3}, 300, 124, 3000, 700},
      // Clamped to the panel.
      {{0, 121, 3}, {0, 60, 2}, 0, 500, 300, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeptScrollOffset(c.before, c.after, c.scroll, c.viewport, c.panel), c.offset) << c.viewport;
}

TEST(MixerZoomSlider, DoubleClickTogglesOneAndARightPressTakesADragBack) {
  double zoom = 1.5;
  MixerZoomSlider slider;
  slider.zoom = [&] { return zoom; };
  slider.setZoom = [&](double z) { zoom = z; };
  slider.SetRect({0, 0, 31, 157});
  WidgetEvent twice;
  twice.x = 15;
  twice.y = 50;
  twice.flags = kEventDoubleClick;
  EXPECT_TRUE(slider.OnLeftDown(twice));
  EXPECT_EQ(zoom, 1.0);
  // The second double-click returns to the zoom left by the first.
  EXPECT_TRUE(slider.OnLeftDown(twice));
  EXPECT_EQ(zoom, 1.5);
  WidgetEvent ctrl = twice;
  ctrl.flags = kEventCtrl;
  zoom = 1.0;
  slider.OnLeftDown(ctrl);
  EXPECT_EQ(zoom, 1.0) << "Ctrl+click at 1.0 changes nothing";

  WidgetEvent press;
  press.x = 15;
  // Three pixels into the knob, so the press grabs it.
  press.y = slider.KnobRect().y + 3;
  ASSERT_TRUE(slider.OnLeftDown(press));
  WidgetEvent move = press;
  move.y -= 40;
  EXPECT_TRUE(slider.OnMouseMove(move));
  EXPECT_GT(zoom, 1.0);
  // Cancelling restores the zoom from the start of the drag.
  EXPECT_TRUE(slider.OnRightDown(move));
  EXPECT_EQ(zoom, 1.0);
  EXPECT_FALSE(slider.IsDragging());
  WidgetEvent wheel = press;
  wheel.data2 = 300;
  slider.OnWheel(wheel);
  EXPECT_EQ(zoom, 3.0);
}

}  // namespace
