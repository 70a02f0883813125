// A project's timeline picture prepared for the lanes: two grey pixels
// (100 and 200) veiled with the timeline colour below full opacity and,
// tinted, recoloured around their mean lightness (and 15 lighter); a grey
// timeline colour keeps the result grey, so each pixel reads as one number.
#include "gui/images/timeline_picture.h"

#include <gtest/gtest.h>

#include <array>

#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"

namespace {

// The two pixels' blue, green and red after preparing.
std::array<int, 2> Prepared(std::array<int, 2> greys, int timelineGrey, int opacity, bool tint) {
  Bitmap picture;
  picture.Create({2, 1}, 24, false);
  for (int x = 0; x < 2; ++x)
    for (int k = 0; k < 3; ++k) picture.GetRows()[0][3 * x + k] = static_cast<std::uint8_t>(greys[std::size_t(x)]);
  PrepareTimelinePicture(picture, MakeColor(timelineGrey, timelineGrey, timelineGrey), opacity, tint);
  EXPECT_EQ(picture.bitsPerPixel, 32);
  std::array<int, 2> out{};
  for (int x = 0; x < 2; ++x) {
    const std::uint8_t* p = picture.GetRows()[0] + 4 * x;
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
    EXPECT_EQ(p[3], 255) << "opaque";
    out[std::size_t(x)] = p[0];
  }
  return out;
}

TEST(TimelinePicture, IsVeiledByTheTimelineColourAndTintedAroundItsMeanLightness) {
  const struct {
    std::array<int, 2> greys;
    int timelineGrey, opacity;
    bool tint;
    std::array<int, 2> expected;
  } cases[] = {
      {{100, 200}, 80, 100, false, {100, 200}},
      {{100, 200}, 80, 0, false, {80, 80}},
      // Half opacity: 127 of 255 toward the colour.
      {{100, 200}, 80, 50, false, {90, 140}},
      // Mean 150: 100 + 80 - 150 + 15, 200 + 80 - 150 + 15.
      {{100, 200}, 80, 100, true, {45, 145}},
      // Beyond white, or at black and below, the ends.
      {{0, 255}, 250, 100, true, {138, 255}},
      {{0, 255}, 10, 100, true, {0, 153}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Prepared(c.greys, c.timelineGrey, c.opacity, c.tint), c.expected)
        << c.opacity << " " << c.tint << " " << c.timelineGrey;
}

TEST(TimelinePicture, AnEmptyPictureStaysEmpty) {
  Bitmap picture;
  PrepareTimelinePicture(picture, 0x808080, 50, true);
  EXPECT_TRUE(picture.IsEmpty());
}

}  // namespace
