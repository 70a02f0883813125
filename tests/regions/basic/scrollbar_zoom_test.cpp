// The Scrollbar region's zoom slider and scroll steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "regions/basic/scrollbar_zoom.h"

namespace {

constexpr std::int64_t kTickLimit = 0x1869e0000;

}  // namespace

TEST(ZoomSlider, FourStepsToEachDoublingAndHalving) {
  const std::int64_t length = 16384 * 16;
  const std::int64_t expected[33] = {16384,  20480,  24576,   28672,   32768,   40960,   49152,   57344,   65536,
                                     81920,  98304,  114688,  131072,  163840,  196608,  229376,  262144,  327680,
                                     393216, 458752, 524288,  655360,  786432,  917504,  1048576, 1310720, 1572864,
                                     1835008, 2097152, 2621440, 3145728, 3670016, 4194304};
  for (int v = -16; v <= 16; ++v) EXPECT_EQ(ZoomSliderLength(length, v), expected[v + 16]) << v;
}

TEST(ZoomSlider, ThePlayPositionKeepsItsPlaceOnScreen) {
  // The play position a quarter into [10000, 26384).
  const std::int64_t anchor = ZoomSliderAnchor(14096, 10000, 16384);
  EXPECT_EQ(anchor, 4096);
  EXPECT_EQ(ZoomSliderRange(10000, 16384, anchor, 4, kTickLimit), (TimeSpan{5904, 5904 + 32768}));
  EXPECT_EQ(ZoomSliderRange(10000, 16384, anchor, -4, kTickLimit), (TimeSpan{12048, 12048 + 8192}));
  EXPECT_EQ(ZoomSliderRange(10000, 16384, anchor, 0, kTickLimit), (TimeSpan{10000, 26384}));
  // A play position outside the range anchors at its nearer end.
  EXPECT_EQ(ZoomSliderAnchor(0, 10000, 16384), 0);
  EXPECT_EQ(ZoomSliderAnchor(90000, 10000, 16384), 16384);
}

TEST(ZoomSlider, ZoomingOutAtTheEndLimitGivesARangeWithinIt) {
  // A long range at the end of the time axis, anchored at its end, zoomed
  // out all the way: the product of the length change and the anchor does
  // not fit in 64 bits.
  struct Case {
    std::int64_t start, length;
    int value;
  };
  const Case cases[] = {{kTickLimit - 4000000000, 4000000000, 16},
                        {kTickLimit - 4000000000, 4000000000, 7},
                        {kTickLimit - 1, 1, 16},
                        {kTickLimit - 65536, 65536, -16}};
  for (const Case& c : cases) {
    const TimeSpan span = ZoomSliderRange(c.start, c.length, c.length, c.value, kTickLimit);
    const std::int64_t wanted = std::min(ZoomSliderLength(c.length, c.value), kTickLimit);
    EXPECT_LE(span.end, kTickLimit) << c.value;
    EXPECT_EQ(span.end - span.start, std::max<std::int64_t>(1, wanted)) << c.value;
    EXPECT_GE(span.start, 0) << c.value;
    if (c.value > 0) EXPECT_LE(span.start, c.start) << c.value;
  }
}

TEST(TimeScrollBar, StepsStopAtZeroAndAtTheEndLimit) {
  EXPECT_EQ(ScrolledRange(100, 16384, -TimeLineStep(16384), kTickLimit), (TimeSpan{0, 16384}));
  EXPECT_EQ(ScrolledRange(100, 16384, TimeLineStep(16384), kTickLimit), (TimeSpan{1124, 1124 + 16384}));
  EXPECT_EQ(ScrolledRange(kTickLimit - 20000, 16384, 8000, kTickLimit), (TimeSpan{kTickLimit - 16384, kTickLimit}));
  EXPECT_EQ(TimeWheelMove(16384, 1.0F), -1024);
  EXPECT_EQ(TimeWheelMove(16384, -2.5F), 2560);
  EXPECT_EQ(TimeWheelMove(8, 1.0F), -1);
}
