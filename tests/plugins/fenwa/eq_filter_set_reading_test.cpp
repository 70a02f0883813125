// The response reads a set on another thread than the one designing it:
// every read it accepts is one whole design, never a mix of two.
#include "plugins/fenwa/eq_filter_set.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Six parametric bands at the gain given, all on.
void AllBands(float gain, float (&values)[kEqParameterCount]) {
  for (int band = 0; band < kEqBandCount; ++band) {
    values[EqParameterIndex(band, kEqEnable)] = 1.0f;
    values[EqParameterIndex(band, kEqType)] = 2.0f / 15.0f;
    // The values run from 0.1 to 0.85, giving each band its own frequency and so its own
    // coefficients.
    values[EqParameterIndex(band, kEqFreq)] = 0.1f + 0.15f * static_cast<float>(band);
    values[EqParameterIndex(band, kEqGain)] = gain;
    values[EqParameterIndex(band, kEqQ)] = 0.5f;
  }
}

// Exact comparison works because the same values at the same rate must give the same coefficients;
// a tolerance could hide a mixed design.
bool Same(const EqSetCoefficients& a, const EqSetCoefficients& b) {
  for (int band = 0; band < kEqBandCount; ++band)
    if (a[band].type != b[band].type || a[band].b0 != b[band].b0 || a[band].b1 != b[band].b1 ||
        a[band].b2 != b[band].b2 || a[band].a1 != b[band].a1 || a[band].a2 != b[band].a2)
      return false;
  return true;
}

// The two possible designs are recorded first on one thread. Then one thread alternates between
// them while this one reads, and an accepted read must equal one of the two in every band.
TEST(EqFilterSetReading, AcceptedReadsAreWholeDesignsWhileAnotherThreadDesigns) {
  float low[kEqParameterCount];
  float high[kEqParameterCount];
  AllBands(0.1f, low);
  AllBands(0.9f, high);
  EqSetCoefficients expectLow;
  EqSetCoefficients expectHigh;
  {
    EqFilterSet reference;
    reference.SetChannelCount(2);
    reference.Design(low, 48000.0);
    ASSERT_TRUE(reference.ReadBands(expectLow));
    reference.Design(high, 48000.0);
    ASSERT_TRUE(reference.ReadBands(expectHigh));
  }
  // If the two designs were equal, a mixture could not be told from a whole one.
  ASSERT_FALSE(Same(expectLow, expectHigh));

  EqFilterSet set;
  set.SetChannelCount(2);
  set.Design(low, 48000.0);
  std::atomic<bool> done{false};
  std::thread designer([&] {
    // Even passes write high and odd ones low, so the last pass, 19999, leaves low in the set.
    for (int i = 0; i < 20000; ++i) set.Design(i % 2 == 0 ? high : low, 48000.0);
    done = true;
  });
  int accepted = 0;
  int mixed = 0;
  while (!done.load()) {
    EqSetCoefficients read;
    // A refused read says nothing about the contents, so it is not compared.
    if (!set.ReadBands(read)) continue;
    ++accepted;
    if (!Same(read, expectLow) && !Same(read, expectHigh)) ++mixed;
  }
  designer.join();
  EXPECT_EQ(mixed, 0) << "of " << accepted << " accepted reads";
  EqSetCoefficients last;
  ASSERT_TRUE(set.ReadBands(last)) << "no design is being written now";
  EXPECT_TRUE(Same(last, expectLow));
}

}  // namespace
