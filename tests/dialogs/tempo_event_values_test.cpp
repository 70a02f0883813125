// What the Tempo Event Properties fields mean: signature limits, the
// scale of a key mask, matching keys to a scale, moving a custom scale and
// tap tempo.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "dialogs/properties/tempo_event_values.h"
#include "model/events/scale_table.h"

namespace {

class TempoEventValuesTest : public ::testing::Test {
 protected:
  TempoEventValuesTest() { scale_table::Fill(); }
};

TEST_F(TempoEventValuesTest, SignaturesAndTemposAreHeldToTheirLimits) {
  struct Case {
    double typed;
    int numerator, denominator;
  } cases[] = {{0, 1, 1}, {1, 1, 1}, {3, 3, 2}, {6, 6, 4}, {7.9, 7, 4}, {8, 8, 8}, {63, 63, 32},
               {64, 64, 64}, {65, 64, 64}, {-5, 1, 1}, {std::numeric_limits<double>::quiet_NaN(), 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(SignatureNumerator(c.typed), c.numerator) << c.typed;
    EXPECT_EQ(SignatureDenominator(c.typed), c.denominator) << c.typed;
  }
  // A stored exponent of 7 (1/128) is legal in a file; it shows 64.
  for (auto [exponent, shown] : {std::pair{0, 1}, std::pair{2, 4}, std::pair{6, 64}, std::pair{7, 64},
                                 std::pair{255, 64}})
    EXPECT_EQ(ShownDenominator(static_cast<std::uint8_t>(exponent)), shown) << exponent;
  for (auto [bpm, stored] : {std::pair{120.0, 1200000u}, std::pair{5.0, 100000u}, std::pair{900.0, 5000000u},
                             std::pair{99.99995, 1000000u}, std::pair{33.33333, 333333u}})
    EXPECT_EQ(StoredTempo(bpm), stored) << bpm;
}

TEST_F(TempoEventValuesTest, AnEventsKeysShowTheirScaleRow) {
  struct Case {
    std::uint16_t mask;
    int root;
    int row;
  } cases[] = {
      {0xFFFF, 0, 0},  // no scale
      {0x000, 0, 0},   // no keys
      {0xAB5, 0, 2},   // C Major
      {0xAB5, 2, 13},  // the same keys from D: D Dorian
      {0x5AD, 0, 3},   // C Minor before C Aeolian
      {0x091, 0, 1},   // C E G: custom
      {0xFFF, 5, 21},  // chromatic at any root
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleRowOf(c.mask, c.root), c.row) << std::hex << c.mask;
}

TEST_F(TempoEventValuesTest, KeysMatchTheFirstScaleAndRootThatHasThem) {
  struct Case {
    std::uint16_t mask;
    std::optional<ScaleRowMatch> match;
  } cases[] = {
      {0xAB5, ScaleRowMatch{2, 0}},              // C Major before D Dorian
      {0xA95, std::nullopt},                  // C Major without F
      {0x000, std::nullopt},
      {0x56B, ScaleRowMatch{2, 1}},              // Db Major before C Locrian
      {0xFFF, ScaleRowMatch{21, 0}},
  };
  for (const Case& c : cases) {
    const std::optional<ScaleRowMatch> match = MatchingScale(c.mask);
    ASSERT_EQ(match.has_value(), c.match.has_value()) << std::hex << c.mask;
    if (!match) continue;
    EXPECT_EQ(match->row, c.match->row) << std::hex << c.mask;
    EXPECT_EQ(match->root, c.match->root) << std::hex << c.mask;
  }
}

TEST_F(TempoEventValuesTest, ACustomScaleMovesWithItsRootAndKeepsTheRootOn) {
  EXPECT_EQ(MovedCustomKeys(0x091, 0, 2), 0x244);  // C E G -> D F# A
  EXPECT_EQ(MovedCustomKeys(0x800, 11, 0), 0x001);  // B -> C wraps
  EXPECT_EQ(MovedCustomKeys(0x010, 0, 3), 0x088);  // E alone -> G, and Eb forced on
  EXPECT_EQ(MovedCustomKeys(0x244, 2, 0), 0x091);  // and back
}

TEST_F(TempoEventValuesTest, TapsCloserThanTwoSecondsGiveTheTempoFromTheThirdOn) {
  struct Case {
    std::int64_t at;
    std::optional<double> bpm;
  } taps[] = {
      {0, std::nullopt}, {500, std::nullopt}, {1000, 120.0}, {1500, 120.0},
      {3600, std::nullopt},                                    // a gap over 2 s starts again
      {4600, std::nullopt}, {5600, 60.0}, {7600, 45.0},        // exactly 2 s still counts
      {10000, std::nullopt}, {10010, std::nullopt}, {10020, 500.0},  // held to 500
  };
  TapTempo tap;
  for (const Case& c : taps) {
    const std::optional<double> bpm = tap.Tap(c.at);
    ASSERT_EQ(bpm.has_value(), c.bpm.has_value()) << c.at;
    if (bpm) {
      EXPECT_DOUBLE_EQ(*bpm, *c.bpm) << c.at;
    }
  }
}

}  // namespace
