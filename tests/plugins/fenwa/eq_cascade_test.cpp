#include "plugins/base/processor_features.h"
#include "plugins/fenwa/eq_cascade.h"
#include "plugins/fenwa/eq_filter_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

// Every vector cascade against the scalar one: the same outputs and the same
// section states, bit for bit, for every count of enabled bands, odd
// channel counts, short and long blocks, and the signals that take the
// kernels' side roads (silence that settles the states to zero, values the
// output flush turns into zero, NaN and infinity that the guard clears).
namespace {

struct VectorPath {
  const char* name;
  const EqCascadeKernels* kernels;  // null where this build or processor has none
};

std::vector<VectorPath> VectorPaths() {
  return {{"SSE2", Sse2EqCascade()}, {"AVX2", ProcessorRunsAvx2() ? Avx2EqCascade() : nullptr}};
}

// Random designs of the bands in `mask`, every type among them.
void RandomValues(unsigned mask, unsigned seed, float (&values)[kEqParameterCount]) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  EqDefaultProgram(values);
  for (int band = 0; band < kEqBandCount; ++band) {
    values[EqParameterIndex(band, kEqEnable)] = (mask >> band) & 1 ? 1.0f : 0.0f;
    values[EqParameterIndex(band, kEqType)] = static_cast<float>((band + seed) % 7) / 15.0f;
    values[EqParameterIndex(band, kEqFreq)] = 0.1f + 0.8f * unit(random);
    values[EqParameterIndex(band, kEqGain)] = unit(random);
    values[EqParameterIndex(band, kEqQ)] = unit(random);
  }
}

// Sample i of channel c of the test signal: noise, then silence long enough
// for the states to settle, then values below the flush threshold, then
// noise with a NaN and an infinity.
template <class T>
T Signal(std::mt19937& random, int c, int i) {
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  const double x = noise(random);
  if (i < 3000) return static_cast<T>(x);
  if (i < 15000) return T(0);
  if (i < 17000) return static_cast<T>(x * 1e-36);
  if (i == 18000 + c) return std::numeric_limits<T>::quiet_NaN();
  if (i == 19000) return std::numeric_limits<T>::infinity();
  return static_cast<T>(x);
}

// The same bits, or both not a number (which NaN comes out of two NaN
// operands depends on the order the compiler put them in).
bool SameBits(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

template <class T>
void ExpectSameAsScalar(const VectorPath& path, unsigned mask, int channels, bool inPlace) {
  SCOPED_TRACE(testing::Message() << path.name << " bands " << mask << " channels " << channels
                                  << (inPlace ? " in place" : "") << " sample bytes " << sizeof(T));
  float values[kEqParameterCount];
  RandomValues(mask, mask * 7 + channels, values);
  EqFilterSet scalar, vector;
  for (EqFilterSet* set : {&scalar, &vector}) {
    set->SetChannelCount(channels);
    set->Design(values, 48000.0);
  }
  const int blocks[] = {1, 2, 5, 6, 7, 64, 333, 1024, 3, 4000};
  std::mt19937 random(mask);
  int position = 0;
  for (int block = 0; position < 21000; ++block) {
    const int n = blocks[block % (sizeof blocks / sizeof blocks[0])];
    std::vector<std::vector<T>> in(channels, std::vector<T>(n)), a(in), b(in);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) in[c][i] = Signal<T>(random, c, position + i);
    std::vector<T*> inA, inB, outA, outB;
    for (int c = 0; c < channels; ++c) {
      if (inPlace) a[c] = b[c] = in[c];
      inA.push_back(inPlace ? a[c].data() : in[c].data());
      inB.push_back(inPlace ? b[c].data() : in[c].data());
      outA.push_back(a[c].data());
      outB.push_back(b[c].data());
    }
    scalar.Process(inA.data(), outA.data(), n, ScalarEqCascade());
    vector.Process(inB.data(), outB.data(), n, *path.kernels);
    for (int c = 0; c < channels; ++c)
      for (int i = 0; i < n; ++i)
        ASSERT_TRUE(SameBits(a[c][i], b[c][i])) << "sample " << position + i << " channel " << c << ": "
                                                << a[c][i] << " against " << b[c][i];
    for (int c = 0; c < channels; ++c)
      for (int band = 0; band < kEqBandCount; ++band) {
        const EqBiquad& x = scalar.Section(c, band);
        const EqBiquad& y = vector.Section(c, band);
        ASSERT_TRUE(SameBits(x.z1, y.z1) && SameBits(x.z2, y.z2))
            << "state of band " << band << " channel " << c << " after sample " << position + n;
      }
    position += n;
  }
}

TEST(EqCascade, EveryVectorPathMatchesTheScalarOneBitForBit) {
  const unsigned masks[] = {0b000001, 0b100000, 0b000011, 0b010101, 0b001111, 0b011111, 0b111111, 0b101101};
  for (const VectorPath& path : VectorPaths()) {
    if (path.kernels == nullptr) continue;
    for (unsigned mask : masks) {
      ExpectSameAsScalar<float>(path, mask, 2, false);
      ExpectSameAsScalar<double>(path, mask, 2, false);
    }
    ExpectSameAsScalar<float>(path, 0b111111, 3, true);
    ExpectSameAsScalar<double>(path, 0b110111, 5, true);
  }
}

TEST(EqCascade, TheChosenKernelsAreTheWidestTheProcessorRuns) {
  const EqCascadeKernels* widest = ProcessorRunsAvx2() ? Avx2EqCascade() : Sse2EqCascade();
  EXPECT_EQ(EqCascade().forFloat, (widest != nullptr ? *widest : ScalarEqCascade()).forFloat);
}

}  // namespace
