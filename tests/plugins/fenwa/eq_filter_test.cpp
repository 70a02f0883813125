/*
 * Tests EqFilterSet without the plug-in around it. OneBand turns a setting into parameter values
 * and Designed builds the set from them; the result is then checked by running an impulse through
 * it or by evaluating its coefficients directly. OneBand, Reference and SectionDb all assume band
 * index 2 and have to change together. Further tests cover bypass, decay to silence, missing input
 * and NaN. Filter states persist between Process calls, so measurements need a freshly designed
 * set.
 */
#include "cookbook_reference.h"
#include "plugins/fenwa/eq_filter_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double kFilterPi = 3.14159265358979323846;

struct BandSetting {
  EqBandType type;
  double hertz;
  double gainDb;
  float q;  // the Q parameter value
};

// Parameter values with only band 3 (index 2) enabled.
void OneBand(const BandSetting& s, float (&values)[kEqParameterCount]) {
  EqDefaultProgram(values);
  const int band = 2;
  values[EqParameterIndex(band, kEqEnable)] = 1.0f;
  values[EqParameterIndex(band, kEqType)] = static_cast<float>(s.type) / 15.0f;
  values[EqParameterIndex(band, kEqFreq)] = EqValueFromFrequency(static_cast<float>(s.hertz));
  // Maps -18 to +18 dB onto 0 to 1, so 9 dB becomes 0.75.
  values[EqParameterIndex(band, kEqGain)] = static_cast<float>((s.gainDb + 18.0) / 36.0);
  values[EqParameterIndex(band, kEqQ)] = s.q;
}

// A set of `channels` channels designed from the values at the rate.
void Designed(EqFilterSet& set, const float (&values)[kEqParameterCount], int channels, double fs) {
  set.SetChannelCount(channels);
  set.Design(values, fs);
}

// Works from the stored float values for frequency and gain, not from the setting, so their
// rounding affects the reference and the filter alike.
ReferenceBand Reference(const BandSetting& s, const float (&values)[kEqParameterCount]) {
  const double v = values[EqParameterIndex(2, kEqFreq)];
  // The value covers three decades: 0 is 20 Hz, 0.5 about 632 Hz and 1 is 20 kHz.
  const double f0 = std::pow(10.0, std::log10(20.0) + v * 3.0);
  const double gain = 36.0 * values[EqParameterIndex(2, kEqGain)] - 18.0;
  // The same Q value means something else for each group: 2/3 is a slope of 1 for a shelf and a
  // width of 1 octave for the peaking, reject and band-pass types, while 0.5 is a Q of 1 for low
  // and high pass.
  double shape = 0;
  switch (s.type) {
    case EqBandType::LowShelf:
    case EqBandType::HighShelf:
      shape = s.q + 1.0 / 3.0;
      break;
    case EqBandType::LowPass:
    case EqBandType::HighPass:
      shape = std::pow(10.0, 2.0 * s.q - 1.0);
      break;
    default:
      shape = std::pow(10.0, 3.0 * s.q - 2.0);
      break;
  }
  return {s.type, f0, gain, shape};
}

// Filters in place through a single channel pointer, so the set must have one channel and n must
// be at least 1. The states must be clear, or an old tail would be added to the response.
std::vector<double> Impulse(EqFilterSet& set, int n) {
  std::vector<double> buffer(n, 0.0);
  buffer[0] = 1.0;
  double* channel = buffer.data();
  set.Process(&channel, &channel, n);
  return buffer;
}

TEST(EqFilter, MeasuredResponseOfEveryTypeMatchesTheCookbook) {
  const BandSetting settings[] = {
      {EqBandType::LowShelf, 200, 9, 2.0f / 3.0f},   {EqBandType::LowShelf, 1000, -12, 0.2f},
      {EqBandType::HighShelf, 5000, 6, 0.6666666f},  {EqBandType::HighShelf, 800, -15, 1.0f},
      {EqBandType::Parametric, 1000, 12, 2.0f / 3.0f}, {EqBandType::Parametric, 300, -9, 0.4f},
      {EqBandType::Parametric, 8000, 18, 0.9f},      {EqBandType::BandReject, 2000, 0, 2.0f / 3.0f},
      {EqBandType::BandPass, 500, 0, 0.5f},          {EqBandType::BandPass, 3000, 0, 0.8f},
      {EqBandType::LowPass, 1000, 0, 0.35f},         {EqBandType::LowPass, 6000, 0, 0.6f},
      {EqBandType::HighPass, 150, 0, 0.35f},         {EqBandType::HighPass, 2500, 0, 0.55f},
  };
  const double rates[] = {44100, 96000};
  // The highest probe stays below 22050 Hz, half of the lower rate.
  const double probes[] = {31, 100, 250, 700, 1500, 3300, 7000, 12000, 18000};
  for (double fs : rates) {
    for (const BandSetting& s : settings) {
      SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(s.type) << " at " << s.hertz << " Hz, fs " << fs);
      float values[kEqParameterCount];
      OneBand(s, values);
      EqFilterSet set;
      Designed(set, values, 1, fs);
      const std::vector<double> h = Impulse(set, 16384);
      const ReferenceBand reference = Reference(s, values);
      for (double f : probes) {
        const double expected = Db(ReferenceResponse(reference, f, fs));
        if (expected < -60.0) continue;  // too deep for a meaningful dB comparison
        EXPECT_NEAR(Db(MeasuredResponse(h.data(), 16384, f, fs)), expected, 0.01) << f << " Hz";
      }
    }
  }
}

double SectionDb(const EqFilterSet& set, double f, double fs) {
  const EqBiquad& s = set.Section(0, 2);
  const std::complex<double> z = std::polar(1.0, -2 * kFilterPi * f / fs);
  // The section's coefficients are already divided by a0, so the denominator starts with 1. No
  // audio is run, which leaves only rounding error and permits the tight tolerance below.
  return Db((s.b0 + s.b1 * z + s.b2 * z * z) / (1.0 + s.a1 * z + s.a2 * z * z));
}

TEST(EqFilter, CharacteristicPointsAtTheCentreFrequency) {
  // The Q parameter value for a Q of 1 / sqrt(2), from inverting 10^(2q - 1): (-0.1505 + 1) / 2 =
  // 0.4247.
  const float butterworth = static_cast<float>((std::log10(1 / std::sqrt(2.0)) + 1) / 2);
  // What the response must be at f0: a peak has its full gain, a shelf half its gain in decibels,
  // a Butterworth pass filter -3.01 dB and a band pass 0 dB.
  enum Expect { Gain, HalfGain, HalfPower, Unity };
  struct Case {
    BandSetting setting;
    Expect expect;  // at f0
  };
  const Case cases[] = {
      {{EqBandType::Parametric, 1000, 12, 0.5f}, Gain},     {{EqBandType::Parametric, 4000, -6, 0.9f}, Gain},
      {{EqBandType::LowShelf, 300, 12, 0.6f}, HalfGain},    {{EqBandType::HighShelf, 3000, -10, 0.3f}, HalfGain},
      {{EqBandType::LowPass, 1000, 0, butterworth}, HalfPower}, {{EqBandType::HighPass, 2000, 0, butterworth}, HalfPower},
      {{EqBandType::BandPass, 1000, 0, 0.5f}, Unity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.setting.type));
    float values[kEqParameterCount];
    OneBand(c.setting, values);
    EqFilterSet set;
    Designed(set, values, 2, 48000);
    // Taken from the stored value, so the probe falls on the design's own centre and not on the
    // rounded-off request.
    const double f0 = EqFrequencyFromValue(values[EqParameterIndex(2, kEqFreq)]);
    const double gain = EqGainFromValue(values[EqParameterIndex(2, kEqGain)]);
    const double expected = c.expect == Gain ? gain : c.expect == HalfGain ? gain / 2 : c.expect == HalfPower ? -10 * std::log10(2.0) : 0;
    // For the pass filters the level at f0 equals Q, so the float rounding of the Q value shows;
    // the other types do not depend on it there.
    EXPECT_NEAR(SectionDb(set, f0, 48000), expected, c.expect == HalfPower ? 1e-4 : 1e-9);
    // Channel 1 runs the same coefficients.
    EXPECT_EQ(set.Section(1, 2).b0, set.Section(0, 2).b0);
    EXPECT_EQ(set.Section(1, 2).a2, set.Section(0, 2).a2);
  }
}

TEST(EqFilter, AllBandsOffIsBitExactPassThrough) {
  float values[kEqParameterCount];
  EqDefaultProgram(values);
  EqFilterSet set;
  Designed(set, values, 2, 44100);
  // The band count as first active band means that none is enabled.
  EXPECT_EQ(set.FirstActiveBand(), 6);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(-1, 1);
  std::vector<float> l(1000), r(1000), outL(1000), outR(1000);
  for (int i = 0; i < 1000; ++i) l[i] = noise(random), r[i] = noise(random);
  l[5] = 1e-40f;  // a denormal is passed through as it is
  // The outputs are separate buffers, so passing through requires an actual copy.
  float* in[] = {l.data(), r.data()};
  float* out[] = {outL.data(), outR.data()};
  set.Process(in, out, 1000);
  EXPECT_EQ(outL, l);
  EXPECT_EQ(outR, r);
}

TEST(EqFilter, OnlyTheEnabledBandReadsTheInput) {
  float values[kEqParameterCount];
  OneBand({EqBandType::Parametric, 1000, 6, 0.5f}, values);
  values[EqParameterIndex(2, kEqEnable)] = 0;
  values[EqParameterIndex(3, kEqEnable)] = 1;
  EqFilterSet set;
  Designed(set, values, 1, 44100);
  EXPECT_EQ(set.FirstActiveBand(), 3);
  EXPECT_EQ(set.BandType(2), -1);
  // Band 3 was only enabled here, so its parametric type comes from the default program.
  EXPECT_EQ(set.BandType(3), 2);
}

TEST(EqFilter, SilenceAfterAudioDecaysToExactZeros) {
  float values[kEqParameterCount];
  OneBand({EqBandType::Parametric, 200, 18, 0.5f}, values);
  values[EqParameterIndex(4, kEqEnable)] = 1;
  values[EqParameterIndex(4, kEqType)] = 5.0f / 15.0f;  // low pass
  EqFilterSet set;
  Designed(set, values, 2, 44100);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> noise(-1, 1);
  const int n = 4 * 44100;
  std::vector<float> l(n, 0.0f), r(n, 0.0f);
  // A tenth of a second of noise is followed by silence up to four seconds; the last second must
  // be exactly zero, not merely small.
  for (int i = 0; i < 4410; ++i) l[i] = noise(random), r[i] = noise(random);
  float* channels[] = {l.data(), r.data()};
  for (int at = 0; at < n; at += 512) {
    float* block[] = {channels[0] + at, channels[1] + at};
    // The clip is not a multiple of 512, so the last block is cut to 272 frames.
    set.Process(block, block, std::min(512, n - at));
  }
  for (int i = n - 44100; i < n; ++i) {
    ASSERT_EQ(l[i], 0.0f) << i;
    ASSERT_EQ(r[i], 0.0f) << i;
  }
  for (int c = 0; c < 2; ++c)
    for (int band = 0; band < 6; ++band) EXPECT_FALSE(set.Section(c, band).Ringing());
}

TEST(EqFilter, WithoutInputTheTailsRingOut) {
  float values[kEqParameterCount];
  OneBand({EqBandType::Parametric, 1000, 12, 0.3f}, values);
  EqFilterSet set;
  Designed(set, values, 1, 44100);
  std::vector<double> signal(64, 0.5), out(64, 9.0);
  double* in = signal.data();
  set.Process(&in, &in, 64);
  double* o = out.data();
  // The type is given explicitly because nullptr offers nothing to deduce it from.
  set.Process<double>(nullptr, &o, 64);
  EXPECT_NE(out[0], 0.0);  // the tail continues
  EqFilterSet quiet;
  Designed(quiet, values, 1, 44100);
  // A set that never had input must overwrite the old tail in the buffer with exact zeros.
  quiet.Process<double>(nullptr, &o, 64);
  for (double v : out) EXPECT_EQ(v, 0.0);
}

TEST(EqFilter, NonFiniteInputDoesNotPoisonTheFilter) {
  float values[kEqParameterCount];
  OneBand({EqBandType::Parametric, 1000, 12, 0.3f}, values);
  EqFilterSet set;
  Designed(set, values, 1, 44100);
  std::vector<float> block(64, 0.25f);
  block[10] = std::nanf("");
  float* p = block.data();
  set.Process(&p, &p, 64);
  std::vector<float> next(64, 0.25f);
  p = next.data();
  // Only this second block is checked. The recursion feeds its states back, so a NaN kept from the
  // first block would spread to every later sample.
  set.Process(&p, &p, 64);
  for (float v : next) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
