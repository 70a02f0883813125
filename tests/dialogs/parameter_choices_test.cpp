// The Parameter Properties' rules: the kind list, which fields each kind
// enables, the range a kind allows with from and to pulling each other,
// and when recording as a curve is offered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "dialogs/properties/parameter_choices.h"

namespace {

TEST(ParameterChoicesTest, TheKindListMapsRowsToKinds) {
  const auto choices = ParameterKindChoices();
  ASSERT_EQ(choices.size(), 13u);
  EXPECT_STREQ(choices[0].name, L"MIDI Pitch Bend");
  // Kinds and rows are not in the same order: kind 0xB0 is in row 4, while kind 6 is in row 12,
  // the last.
  EXPECT_EQ(ParameterKindRowOf(0xB0), 4);
  EXPECT_EQ(ParameterKindRowOf(6), 12);
  // The two directions treat the unknown differently: a kind without a row gives -1, whereas the
  // row -1 falls back to the first row's kind, 0xE0, so a list without a selection still yields a
  // usable kind.
  EXPECT_EQ(ParameterKindRowOf(0x90), -1) << "a kind no row has";
  EXPECT_EQ(ParameterKindOfRow(-1), 0xE0) << "no row: the first";
  EXPECT_EQ(ParameterKindOfRow(9), 3);
}

TEST(ParameterChoicesTest, EachKindEnablesItsOwnFields) {
  // The second value chooses whether a note takes the place of the low number byte. With it set,
  // kind 2 enables the high byte but not the low one; kind 1 without it enables both.
  struct Case {
    std::uint8_t kind;
    bool noteForLsb;
    bool note, controller, plugin, msb, lsb, range, sysEx;
  };
  const Case cases[] = {
      {0xA0, false, true, false, false, false, false, true, false},
      {0xB0, false, false, true, false, false, false, true, false},
      {0, false, false, true, false, false, false, true, false},
      {3, false, false, false, true, false, false, true, false},
      {1, false, false, false, false, true, true, true, false},
      {2, true, false, false, false, true, false, true, false},
      {0xF0, false, false, false, false, false, false, true, true},
      {4, false, false, false, false, false, false, false, false},
      {6, false, false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const ParameterControlStates s = ParameterControlStatesOf(c.kind, c.noteForLsb, {0, 127, 0, 0});
    EXPECT_EQ(s.note, c.note) << int(c.kind);
    EXPECT_EQ(s.controller, c.controller) << int(c.kind);
    EXPECT_EQ(s.pluginNumber, c.plugin) << int(c.kind);
    EXPECT_EQ(s.numberMsb, c.msb) << int(c.kind);
    EXPECT_EQ(s.numberLsb, c.lsb) << int(c.kind);
    EXPECT_EQ(s.range, c.range) << int(c.kind);
    EXPECT_EQ(s.sysEx, c.sysEx) << int(c.kind);
  }
}

TEST(ParameterChoicesTest, TheKindLimitsTheRangeAndRecordingAsCurveNeedsOne) {
  // The first two numbers of a range are from and to. Both are cut to what the kind allows, and
  // the third is then held between them: for 0xB0, 0 to 300 with 500 becomes 0 to 127 with 127.
  // Kind 4 allows no range, so all four become 0.
  struct Case {
    std::uint8_t kind;
    ParameterRange typed, limited;
    bool curve;
  };
  const Case cases[] = {
      {0xB0, {0, 300, 500, 3}, {0, 127, 127, 3}, true},
      {0xE0, {-9000, 9000, 0, 0}, {-8192, 8191, 0, 0}, true},
      {1, {0, 20000, 0, 0}, {0, 16383, 0, 0}, true},
      {4, {0, 100, 50, 7}, {0, 0, 0, 0}, false},
      {0xB0, {50, 50, 50, 0}, {50, 50, 50, 0}, false},
      {3, {5, 5, 5, 0}, {5, 5, 5, 0}, true},
      {0xF0, {-100000, 100000, -200000, 0}, {-100000, 100000, -100000, 0}, true},
  };
  for (const Case& c : cases) {
    // The states are worked out from the limited range, not the typed one. A curve needs from and
    // to to differ, so 50 to 50 rules it out for 0xB0, yet kind 3 offers it even at 5 to 5.
    const ParameterRange limited = LimitedParameterRange(c.kind, c.typed);
    EXPECT_EQ(limited, c.limited) << int(c.kind);
    EXPECT_EQ(ParameterControlStatesOf(c.kind, false, limited).recordAsCurve, c.curve) << int(c.kind);
  }
}

TEST(ParameterChoicesTest, FromAndToPullEachOtherAndTypedNumbersAreCut) {
  const ParameterRange range{20, 100, 50, 0};
  // Setting to below from drags from down with it, 20 to 10, so the range does not turn round. The
  // third number stays at 50 although it now lies outside, because limiting it is a separate call.
  EXPECT_EQ(WithRangeTo(range, 10), (ParameterRange{10, 10, 50, 0}));
  EXPECT_EQ(WithRangeFrom(range, 120), (ParameterRange{120, 120, 50, 0}));
  EXPECT_EQ(WithRangeFrom(range, 30), (ParameterRange{30, 100, 50, 0}));
  // Fractions are cut toward zero, so -3.7 gives -3 and not -4. Numbers too large for 32 bits stop
  // at the nearest limit and NaN gives 0; a plain cast would be undefined for both.
  EXPECT_EQ(TruncatedToInt32(-3.7), -3);
  EXPECT_EQ(TruncatedToInt32(1e12), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(TruncatedToInt32(-1e12), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(TruncatedToInt32(std::nan("")), 0);
}

}  // namespace
