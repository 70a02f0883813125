/*
 * Checks the search for the offset at which a stretch of audio best matches a reference. The
 * fixture cuts both from the same noise, so the right offset is known beforehand. WeightReference
 * runs first and yields the weighted reference and its energy; FindSpliceOffset then correlates
 * the weighted copy with the search buffer, and SpliceMatchQuality sets the correlation against
 * the energy. The fast and the exhaustive search are compared on the same data.
 */
#include "plugins/tolvo/dsp/splice_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/plugins/tolvo/signal_tools.h"

namespace {

// Two channels: a reference of `length` samples and a search buffer of
// length + range samples cut from the same noise, the reference taken at
// `truth` so that the best offset is known.
struct SearchFixture {
  // At 44100 Hz these are the overlap, 661, and the search window less the overlap, 1097 - 661 =
  // 436.
  static constexpr int kLength = 661, kRange = 436;
  std::vector<float> reference, weighted, search;
  double energy = 0.0;

  SearchFixture(uint32_t seed, int truth, double noiseInReference) {
    const std::vector<double> source = MakeNoise(2 * (kLength + kRange), seed);
    const std::vector<double> disturbance = MakeNoise(2 * kLength, seed + 99, noiseInReference);
    reference.resize(2 * kLength);
    weighted.resize(2 * kLength);
    // Channels lie one after the other. With length + range samples in each, the last offset, 436,
    // still has a full 661 samples to compare.
    search.resize(2 * (kLength + kRange));
    for (int c = 0; c < 2; ++c) {
      for (int j = 0; j < kLength + kRange; ++j)
        search[static_cast<size_t>(c * (kLength + kRange) + j)] = static_cast<float>(source[static_cast<size_t>(c * (kLength + kRange) + j)]);
      for (int j = 0; j < kLength; ++j)
        reference[static_cast<size_t>(c * kLength + j)] =
            search[static_cast<size_t>(c * (kLength + kRange) + truth + j)] +
            static_cast<float>(disturbance[static_cast<size_t>(c * kLength + j)]);
    }
    // Needs both channels of the reference filled; it writes the weighted copy that Find and At
    // read.
    energy = WeightReference(reference.data(), weighted.data(), 2, kLength, kLength);
  }
  SpliceMatch Find(bool exhaustive) const {
    return FindSpliceOffset(weighted.data(), search.data(), 2, kLength, kLength + kRange, kLength,
                            kRange, exhaustive);
  }
  double At(int offset) const {
    return SpliceCorrelation(weighted.data(), search.data(), 2, kLength, kLength + kRange, kLength, offset);
  }
};

}  // namespace

TEST(SpliceSearch, ExhaustiveFindsTheGlobalBestAndIsNeverWorseThanTheFastSearch) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    // Seeds 1 to 6 give the offsets 71, 142, 213, 284, 355 and 426, all inside the range.
    const int truth = static_cast<int>(seed * 71 % SearchFixture::kRange);
    const SearchFixture fixture(seed, truth, 0.4);
    const SpliceMatch offline = fixture.Find(true);
    const SpliceMatch realtime = fixture.Find(false);
    EXPECT_EQ(offline.offset, truth) << seed;
    // Both ends count: offset 0 and offset kRange are valid positions.
    for (int k = 0; k <= SearchFixture::kRange; ++k) EXPECT_LE(fixture.At(k), offline.correlation);
    EXPECT_GE(offline.correlation, realtime.correlation) << seed;
    // The fast search may settle on another offset, but the correlation it reports must belong to
    // the offset it returns.
    EXPECT_DOUBLE_EQ(realtime.correlation, fixture.At(realtime.offset));
  }
}

TEST(SpliceSearch, PerfectMatchHasFullQuality) {
  const SearchFixture fixture(3, 200, 0.0);
  const SpliceMatch match = fixture.Find(true);
  EXPECT_EQ(match.offset, 200);
  EXPECT_FLOAT_EQ(SpliceMatchQuality(match.correlation, fixture.energy), 1.0f);
}

TEST(SpliceSearch, SilenceKeepsOffsetZeroAndFullQuality) {
  // A silent reference correlates to zero at any offset, so all positions tie and the first one
  // has to win.
  std::vector<float> silent(2 * 100, 0.0f), weighted(2 * 100), search(2 * 150, 0.25f);
  const double energy = WeightReference(silent.data(), weighted.data(), 2, 100, 100);
  EXPECT_EQ(energy, 0.0);
  for (bool exhaustive : {false, true}) {
    const SpliceMatch match = FindSpliceOffset(weighted.data(), search.data(), 2, 100, 150, 100, 50, exhaustive);
    EXPECT_EQ(match.offset, 0);
  }
  // With no energy there is nothing to divide by; silence counts as a full match.
  EXPECT_EQ(SpliceMatchQuality(0.0, energy), 1.0f);
}

TEST(SpliceSearch, QualityIsLimitedToZeroThroughOne) {
  EXPECT_EQ(SpliceMatchQuality(-5.0, 10.0), 0.0f);
  // 7.5 of 10 gives 0.5 and not 0.75, so quality is not the plain ratio of the two.
  EXPECT_FLOAT_EQ(SpliceMatchQuality(7.5, 10.0), 0.5f);
  EXPECT_EQ(SpliceMatchQuality(30.0, 10.0), 1.0f);
}
