// Readouts painted on a DIB: the label only where it fits, the value text
// right-aligned before the knob, and the dimmed colours of a bounced track.
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/controls/color_setup.h"
#include "gui/knobs/parameter_readout.h"
#include "model/tracks/track.h"
#include "tests/gui/painter/paint_canvas_win32.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

class ReadoutDrawTest : public ArrangementTest {
 protected:
  // The darkest grey in columns x0..x1-1 of the readout's rows.
  int DarkestIn(int x0, int x1) {
    int darkest = 255;
    for (int y = 0; y < 20; ++y)
      for (int x = x0; x < x1; ++x) darkest = std::min(darkest, dib.Grey(x, y));
    return darkest;
  }
  void DrawReadout(std::int32_t width) {
    dib.painter.FillSolidRect({0, 0, kCanvasWidth, kCanvasHeight}, MakeColor(255, 255, 255),
                              {0, 0, kCanvasWidth, kCanvasHeight});
    readout.Configure(ReadoutKind::kTranspose, {0, 0, width, 20}, false, 0);
    readout.Draw(dib.painter, token, *track, MakeColor(255, 255, 255), 0xFFFFFFFF, MakeColor(0, 0, 0),
                 {0, 0, kCanvasWidth, kCanvasHeight}, colors);
  }

  Track* track = Add(0);
  ParameterReadout readout;
  ColorSetup colors;
  Canvas dib;
};

}  // namespace

TEST_F(ReadoutDrawTest, ANarrowReadoutShowsOnlyTheValueAndTheKnob) {
  DrawReadout(200);
  EXPECT_EQ(DarkestIn(3, 40), 128);     // "Transpose" at the left, half toward the background
  EXPECT_LT(DarkestIn(150, 176), 128);  // "0" ending 5 pixels before the knob's square
  EXPECT_EQ(DarkestIn(176, 180), 255);
  DrawReadout(70);
  EXPECT_EQ(DarkestIn(0, 30), 255);
  EXPECT_LT(DarkestIn(30, 46), 128);
}

TEST_F(ReadoutDrawTest, ABouncedTrackDrawsItsTextsPale) {
  DrawReadout(200);
  EXPECT_LT(DarkestIn(150, 176), 64);
  track->MutableDerived().bouncePlaying = true;
  DrawReadout(200);
  const int value = DarkestIn(150, 176);
  EXPECT_GT(value, 100);
  EXPECT_LT(value, 255);
  EXPECT_GT(DarkestIn(3, 40), 140);  // the label too, paler than its usual half
}
