// The fader and gain scale, the pan ring, the load display and the time
// display's digits.

#include <gtest/gtest.h>

#include <string>

#include "devices/surfaces/mackie_fader_curve.h"
#include "devices/surfaces/mackie_load_display.h"
#include "devices/surfaces/mackie_time_display.h"

namespace {

TEST(MackieFaderCurveTest, PositionsAndGainsMeetAtTheMarks) {
  struct Case {
    int position;
    int gain;
  };
  const Case marks[] = {{0, -4800}, {776, 0}, {1023, 1200}};
  for (const Case& c : marks) {
    EXPECT_EQ(GainFromFaderPosition(c.position), c.gain) << c.position;
    EXPECT_EQ(FaderPositionFromGain(c.gain), c.position) << c.gain;
  }
  // Below 0 dB the gain follows the cube of the position: half way to the
  // unity mark is 60 x log10(0.5) dB.
  EXPECT_EQ(GainFromFaderPosition(388), -1806);
  EXPECT_EQ(FaderPositionFromGain(-1806), 388);
  // Above it, a straight line: +6 dB half way to the top.
  EXPECT_EQ(FaderPositionFromGain(600), 900);
  // Out-of-range gains stay on the scale.
  EXPECT_EQ(FaderPositionFromGain(-9000), 0);
  EXPECT_EQ(FaderPositionFromGain(5000), 1023);
}

TEST(MackieFaderCurveTest, PositionsAtOrBelowZeroAreTheBottomOfTheScale) {
  for (int position : {0, -1, -1000}) EXPECT_EQ(GainFromFaderPosition(position), -4800) << position;
  EXPECT_EQ(GainFromFaderPosition(1), -4800) << "clamped";
}

TEST(MackieFaderCurveTest, PanRingShowsCentreOrOneOfElevenDots) {
  EXPECT_EQ(PanRingValue(0), 0x46);
  EXPECT_EQ(PanRingValue(-100), 1);
  EXPECT_EQ(PanRingValue(100), 11);
  EXPECT_EQ(PanRingValue(-1), 6);
  EXPECT_EQ(PanRingValue(1), 6);
  EXPECT_EQ(PanRingValue(50), 9);
}

TEST(MackieLoadDisplayTest, PeakHoldsForASecondThenFades) {
  struct Case {
    double load, peak;
    std::uint32_t age;
    int shown;
  };
  const Case cases[] = {
      {0.20, 0.90, 0, 90},    {0.20, 0.90, 1000, 90}, {0.20, 0.90, 2000, 45},
      {0.50, 0.90, 2000, 50}, {0.20, 0.90, 3000, 20}, {0.334, 0.0, 5000, 33},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayedLoadPercent(c.load, c.peak, c.age), c.shown) << c.age;
}

std::string Text(const TimeDigits& d) { return std::string(d.begin(), d.end()); }

TEST(MackieTimeDisplayTest, BeatsShowBarBeatAndHundredths) {
  EXPECT_EQ(Text(BeatsDigits({12, 3, 50})), " 12 3   50");
  EXPECT_EQ(Text(BeatsDigits({1, 1, 0})), "  1 1   00");
  EXPECT_EQ(Text(BeatsDigits({1234, 12, 7})), "23412   07") << "the last digits of what does not fit";
  // Bar 12 beat 3 and a half in 4/4 from the start: 11 bars + 2.5 beats.
  const BarBeat at = BarBeatAt(11 * 65536 + 2 * 16384 + 8192, 0, 1, 65536, 4);
  EXPECT_EQ(at.bar, 12);
  EXPECT_EQ(at.beat, 3);
  EXPECT_EQ(at.hundredths, 50);
  // In 6/8 from a segment that starts at bar 5.
  const BarBeat late = BarBeatAt(1000000 + 49152 + 8192 + 4096, 1000000, 5, 49152, 8);
  EXPECT_EQ(late.bar, 6);
  EXPECT_EQ(late.beat, 2);
  EXPECT_EQ(late.hundredths, 50);
}

TEST(MackieTimeDisplayTest, ClockShowsHoursOnlyWhenThereAreAny) {
  struct Case {
    std::int64_t hundredths;
    const char* digits;
  };
  const Case cases[] = {
      {0, "    000 00"},
      {5 * 100 + 7, "    005 07"},
      {12 * 6000 + 34 * 100 + 56, "   1234 56"},
      {3 * 360000 + 4 * 6000 + 5 * 100 + 6, "  30405 06"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(ClockDigits(c.hundredths)), c.digits) << c.hundredths;
}

}  // namespace
