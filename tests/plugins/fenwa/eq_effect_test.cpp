/*
 * Drives the equaliser through a hosted instance, setting parameters, starting it and rendering
 * clips, then checks the audio and the response curve. Expected values come from a directly
 * designed EqFilterSet, from a second run under other conditions or from a measured impulse
 * response. Order matters: values set before Start hold from the first sample, while later ones
 * arrive through a crossfade that has to be rendered to its end. Parameters are addressed as 5 *
 * band + offset, with bands counted from 0.
 */
#include "cookbook_reference.h"
#include "plugins/base/effect_entry.h"
#include "plugins/fenwa/eq_effect.h"
#include "tests/plugins/host/expect_resumes.h"
#include "tests/plugins/host/lib/hosted_plugin.h"
#include "tests/plugins/host/lib/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

std::unique_ptr<HostedPlugin> NewEqualiser() { return HostedPlugin::Create(&StartEffect<EqEffect>); }

// Band 1 as a parametric +12 dB at 1 kHz, half an octave wide.
void SetPeak(HostedPlugin& eq, int band, float gainValue = 0.8333333f) {
  eq.SetParameter(5 * band + kEqEnable, 1.0f);
  eq.SetParameter(5 * band + kEqType, 2.0f / 15.0f);
  eq.SetParameter(5 * band + kEqFreq, EqValueFromFrequency(1000));
  // Gain values map to 36 * v - 18 dB, so the default 0.8333333 is +12 dB and 0.25 is -9 dB.
  eq.SetParameter(5 * band + kEqGain, gainValue);
  eq.SetParameter(5 * band + kEqQ, 0.5f);
}

void CurrentValues(HostedPlugin& eq, float (&values)[kEqParameterCount]) {
  for (int i = 0; i < kEqParameterCount; ++i) values[i] = eq.GetParameter(i);
}

// The channels differ in level, phase and frequency (441 Hz left, 661.5 Hz right by default), so
// swapped channels or shared filter states change the result.
AudioClip Sine(float rate, std::size_t frames, double hertz = 441.0) {
  AudioClip clip;
  clip.sampleRate = rate;
  clip.channels.assign(2, std::vector<double>(frames));
  for (std::size_t i = 0; i < frames; ++i) {
    clip.channels[0][i] = 0.5 * std::sin(2 * kPi * hertz * i / rate);
    clip.channels[1][i] = 0.25 * std::cos(2 * kPi * hertz * 1.5 * i / rate);
  }
  return clip;
}

// A change during processing is applied at the next block by crossfading
// from the previous filters (here: none enabled) to the new ones.
TEST(EqEffect, ParameterChangeCrossfadesOverFiveMilliseconds) {
  // Five milliseconds at 44100 Hz are 220.5 samples, cut to 220, and at 192000 Hz they are 960.
  // The length grows no further: at 384000 Hz it is still 960 samples, which is 2.5 ms.
  const struct {
    float rate;
    int samples;
  } cases[] = {{44100, 220}, {48000, 240}, {192000, 960}, {384000, 960}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    auto eq = NewEqualiser();
    eq->Start(c.rate, 64, false);
    const AudioClip input = Sine(c.rate, 2048);
    RenderClip(*eq, input, {64, false, false});  // settled, all bands off
    SetPeak(*eq, 0);
    const AudioClip output = RenderClip(*eq, input, {64, false, false});

    float values[kEqParameterCount];
    // Reading the values back gives the reference exactly the floats the plug-in holds, which the
    // equality test below depends on.
    CurrentValues(*eq, values);
    EqFilterSet reference;
    reference.SetChannelCount(2);
    reference.Design(values, c.rate);
    std::vector<float> l(input.Frames()), r(input.Frames());
    for (std::size_t i = 0; i < l.size(); ++i) l[i] = float(input.channels[0][i]), r[i] = float(input.channels[1][i]);
    // The reference filters in place, so the dry signal has to be copied first for the mix check
    // at the end.
    std::vector<float> dryL = l;
    float* channels[] = {l.data(), r.data()};
    // The reference starts from cleared states at the first sample of the clip. Exact equality
    // after the crossfade therefore requires the plug-in's new filters to start cleared too, and
    // to run from the first faded sample on.
    reference.Process(channels, channels, static_cast<int>(l.size()));

    // During the crossfade the output lies between the dry input and the
    // new filter; from sample `samples` on it is the new filter exactly.
    EXPECT_NE(float(output.channels[0][c.samples - 1]), l[c.samples - 1]);
    for (std::size_t i = c.samples; i < l.size(); ++i) {
      ASSERT_EQ(float(output.channels[0][i]), l[i]) << i;
      ASSERT_EQ(float(output.channels[1][i]), r[i]) << i;
    }
    // The weight of the new filters rises linearly by 1 / samples: at 44100 Hz sample 100 has 100
    // / 220 = 0.4545, and sample 219 still has only 219 / 220, which is why it must differ from
    // the pure filter output.
    const double g = 100.0 / c.samples;
    EXPECT_NEAR(output.channels[0][100], (1 - g) * dryL[100] + g * l[100], 1e-5);
  }
}

// The crossfade at 44100 Hz lasts 220 samples, and the three renders of 64, 64 and 92 frames add
// up to just that. A waiting change is picked up only at the start of a block, so it is still
// pending when the fade ends with the third render, and the fourth takes it.
TEST(EqEffect, ASecondChangeWaitsForTheRunningCrossfade) {
  auto eq = NewEqualiser();
  auto* effect = static_cast<EqEffect*>(eq->Effect()->object);
  eq->Start(44100, 64, false);
  SetPeak(*eq, 0);
  const AudioClip input = Sine(44100, 64);
  RenderClip(*eq, input, {64, false, false});
  EXPECT_EQ(effect->ResponseCurve().parametersChanged.load(), 0);
  eq->SetParameter(3, 0.2f);
  RenderClip(*eq, input, {64, false, false});  // 128 of 220 samples faded
  EXPECT_EQ(effect->ResponseCurve().parametersChanged.load(), 1);
  RenderClip(*eq, Sine(44100, 92), {92, false, false});  // the first crossfade ends
  EXPECT_EQ(effect->ResponseCurve().parametersChanged.load(), 1);
  RenderClip(*eq, input, {64, false, false});  // the second starts
  EXPECT_EQ(effect->ResponseCurve().parametersChanged.load(), 0);
}

// One call of 5000 frames with an announced block of 64 equals 64-frame calls.
TEST(EqEffect, BlocksLongerThanAnnouncedAreProcessedWhole) {
  // The fade at 48000 Hz lasts 240 samples, so in 64-frame calls it ends 48 samples into the
  // fourth one, while in the other run it ends inside the single long call. Both must switch at
  // the same sample for the outputs to be identical.
  AudioClip outputs[2];
  for (int run = 0; run < 2; ++run) {
    auto eq = NewEqualiser();
    eq->Start(48000, 64, false);
    SetPeak(*eq, 1);
    RenderClip(*eq, Sine(48000, 512), {64, false, false});  // the first crossfade ends
    eq->SetParameter(5 * 1 + kEqGain, 0.1f);  // crossfade inside the long block
    outputs[run] = RenderClip(*eq, Sine(48000, 5000), {run == 0 ? 5000 : 64, false, false});
  }
  EXPECT_EQ(outputs[0].channels, outputs[1].channels);
}

// The first two runs are both single precision and differ only in how the clip is cut into blocks,
// so they must agree exactly. The third runs in double precision and may differ by float rounding.
TEST(EqEffect, VariedBlockSizesAndPrecisionsAgree) {
  AudioClip outputs[3];
  const RenderOptions options[] = {{256, false, false}, {256, false, true}, {256, true, true}};
  for (int run = 0; run < 3; ++run) {
    auto eq = NewEqualiser();
    SetPeak(*eq, 0);
    eq->SetParameter(5 * 4 + kEqEnable, 1.0f);
    eq->SetParameter(5 * 4 + kEqType, 6.0f / 15.0f);  // high pass
    eq->Start(44100, 256, options[run].doublePrecision);
    outputs[run] = RenderClip(*eq, Sine(44100, 3000), options[run]);
  }
  EXPECT_EQ(outputs[0].channels, outputs[1].channels);
  for (int c = 0; c < 2; ++c)
    for (std::size_t i = 0; i < 3000; ++i) ASSERT_NEAR(outputs[2].channels[c][i], outputs[0].channels[c][i], 1e-5);
}

// Suspended and resumed at another block size, the equaliser sounds as one
// that has only ever run at that size.
TEST(EqEffect, BlockSizeChangesBetweenResumesSoundAsIfNew) {
  // A new instance per call keeps filter states and pending changes of one run out of the next.
  const auto create = [] {
    auto eq = NewEqualiser();
    SetPeak(*eq, 0);
    eq->SetParameter(5 * 4 + kEqEnable, 1.0f);
    eq->SetParameter(5 * 4 + kEqType, 6.0f / 15.0f);  // high pass
    return eq;
  };
  for (const float rate : {44100.0f, 48000.0f, 96000.0f, 192000.0f}) {
    for (const bool doublePrecision : {false, true}) {
      ExpectResumesSoundAsIfNew(create, rate, Sine(rate, 8192 + 500), doublePrecision);
    }
  }
}

TEST(EqEffect, RateChangeWhileSuspendedRedesignsTheFilters) {
  auto eq = NewEqualiser();
  // The peak must be in force from sample 0, where the impulse lies; a crossfade there would let
  // mostly dry signal through.
  SetPeak(*eq, 0);
  eq->Start(44100, 512, true);
  eq->Stop();
  // The rate is changed between suspend and resume. Filters still designed for 44100 Hz would put
  // the peak at 1000 * 96000 / 44100, about 2177 Hz, and the reading at 1 kHz would miss 12 dB.
  eq->Dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
  eq->Dispatch(effMainsChanged, 0, 1);
  eq->Dispatch(effStartProcess);
  AudioClip impulse;
  impulse.channels.assign(2, std::vector<double>(8192, 0.0));
  impulse.channels[0][0] = 1.0;
  const AudioClip h = RenderClip(*eq, impulse, {512, true, false});
  EXPECT_NEAR(Db(MeasuredResponse(h.channels[0].data(), 8192, 1000.0, 96000.0)), 12.0, 0.01);
}

TEST(EqEffect, ProcessingWithoutEngineOrInputIsSafe) {
  auto eq = NewEqualiser();
  SetPeak(*eq, 0);
  std::vector<float> l(128, 0.5f), r(128, 0.25f), ol(128, 9.0f), orr(128, 9.0f);
  float* in[] = {l.data(), r.data()};
  float* out[] = {ol.data(), orr.data()};
  eq->Process(in, out, 128);  // never resumed: passes through
  EXPECT_EQ(ol, l);
  eq->Start(44100, 128, false);
  // This block fills the filter states; without it the call with no input would have nothing to
  // ring out.
  eq->Process(in, out, 128);
  eq->Process(static_cast<float**>(nullptr), out, 128);  // no input: the tail rings out
  EXPECT_NE(ol[0], 0.0f);
  double* dout[] = {nullptr, nullptr};
  eq->Process(static_cast<double**>(nullptr), dout, 0);  // no double engine: nothing happens
}

// Frequency of point k on a grid of n points spaced evenly in logarithm from 15 Hz to half the
// rate, both ends included; n must be at least 2. At 44100 Hz with 512 points, neighbours lie
// about 1.4 % apart.
double GridHertz(int k, int n, double rate) {
  const double low = std::log10(15.0f);
  return std::pow(10.0, low + k * (std::log10(rate / 2) - low) / (n - 1));
}

// The serial counts computations, so an unchanged serial shows that a request was answered from
// the existing curve. Magnitude and phase become clean separately: after a magnitude request, one
// for both still computes, but a combined request adds only one to the serial.
TEST(EqEffect, ResponseRequestsComputeOnlyWhenDirty) {
  auto eq = NewEqualiser();
  auto* curve = reinterpret_cast<EqResponseCurve*>(eq->Dispatch(effVendorSpecific, kEqRequestResponseCurve));
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->serial.load(), 1);
  EXPECT_EQ(curve->pointCount.load(), 512);
  EXPECT_EQ(eq->Dispatch(effVendorSpecific, kEqRequestMagnitudeAndPhase), 1);
  EXPECT_EQ(curve->serial.load(), 2);
  EXPECT_EQ(curve->pointCount.load(), 128);  // every default band is off
  for (int k = 0; k < 128; ++k) {
    EXPECT_EQ(curve->magnitude[k], 0.0f);
    EXPECT_EQ(curve->phase[k], 0.0f);
  }
  EXPECT_EQ(eq->Dispatch(effVendorSpecific, kEqRequestMagnitude), 1);
  EXPECT_EQ(curve->serial.load(), 2);  // clean: nothing computed

  eq->Dispatch(effOpen);
  eq->SetParameter(3, 0.9f);  // applied at once: dirty again
  EXPECT_EQ(eq->Dispatch(effVendorSpecific, kEqRequestMagnitude), 1);
  EXPECT_EQ(eq->Dispatch(effVendorSpecific, kEqRequestMagnitude), 1);
  EXPECT_EQ(curve->serial.load(), 3);
  EXPECT_EQ(eq->Dispatch(effVendorSpecific, kEqRequestMagnitudeAndPhase), 1);  // phase was still dirty
  EXPECT_EQ(curve->serial.load(), 4);

  // One computation after -1 has to give 1, so the serial skips 0 when it passes from negative to
  // positive.
  curve->serial.store(-1);
  eq->Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
  eq->Dispatch(effVendorSpecific, kEqRequestMagnitude);
  EXPECT_EQ(curve->serial.load(), 1);
  EXPECT_EQ(eq->Dispatch(effVendorSpecific, 0x04664500), 0);
}

TEST(EqEffect, PointCountFollowsTheNarrowestBand) {
  struct Case {
    int type;
    float q;
    int points;
  };
  // The first two values invert the bandwidth rule 10^(3q - 2), giving 0.5 and 0.05 octaves.
  // Narrower bands need more points, but the band reject (type 3) gets 512 even at its widest, and
  // both shelves stay at 128.
  const Case cases[] = {
      {2, (std::log10(0.5f) + 2) / 3, 256}, {2, (std::log10(0.05f) + 2) / 3, 512}, {4, 0.2f, 512},
      {2, 1.0f, 128}, {0, 0.1f, 128}, {1, 0.9f, 128}, {3, 1.0f, 512}, {5, 0.5f, 256}, {6, 0.5f, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto eq = NewEqualiser();
    // Parameters 5, 6 and 9 are enable, type and Q of the second band. With the others off, that
    // band alone decides the count.
    eq->SetParameter(5, 1.0f);
    eq->SetParameter(6, c.type / 15.0f);
    eq->SetParameter(9, c.q);
    eq->Dispatch(effVendorSpecific, kEqRequestMagnitude);
    auto* curve = reinterpret_cast<EqResponseCurve*>(eq->Dispatch(effVendorSpecific, kEqRequestResponseCurve));
    EXPECT_EQ(curve->pointCount.load(), c.points);
  }
}

TEST(EqEffect, ResponseMagnitudesEqualTheMeasuredResponse) {
  auto eq = NewEqualiser();
  eq->SetParameter(0, 1.0f);  // low shelf 200 Hz, +9 dB
  eq->SetParameter(3, 0.75f);
  SetPeak(*eq, 2, 0.25f);  // -9 dB at 1 kHz, 0.5 octave
  eq->SetParameter(5 * 4 + kEqEnable, 1.0f);
  eq->SetParameter(5 * 4 + kEqType, 6.0f / 15.0f);  // high pass 3200 Hz
  eq->Start(48000, 4096, true);
  eq->Dispatch(effVendorSpecific, kEqRequestMagnitudeAndPhase);
  auto* curve = reinterpret_cast<EqResponseCurve*>(eq->Dispatch(effVendorSpecific, kEqRequestResponseCurve));
  const int n = curve->pointCount.load();
  ASSERT_EQ(n, 256);

  AudioClip impulse;
  impulse.channels.assign(2, std::vector<double>(16384, 0.0));
  // A single 1 at sample 0 makes the rendered left channel the impulse response itself.
  impulse.channels[0][0] = 1.0;
  const AudioClip h = RenderClip(*eq, impulse, {4096, true, false});
  // The narrow peak's own grid point is evaluated at its exact centre for
  // that band only; it is left out here.
  int centre = 0;
  for (int k = 1; k < n; ++k)
    if (std::fabs(std::log(GridHertz(k, n, 48000) / 1000)) < std::fabs(std::log(GridHertz(centre, n, 48000) / 1000)))
      centre = k;
  for (int k = 0; k < n; ++k) {
    if (k == centre) continue;
    const std::complex<double> measured = MeasuredResponse(h.channels[0].data(), 16384, GridHertz(k, n, 48000), 48000);
    // Near silence, tiny absolute errors become large ones in decibels and in phase, so those
    // points are left out.
    if (Db(measured) < -60) continue;
    EXPECT_NEAR(curve->magnitude[k], Db(measured), 0.01) << k;
    EXPECT_NEAR(curve->phase[k], std::arg(measured), 1e-3) << k;
  }
}

TEST(EqEffect, BandRejectNotchLiesOnItsGridPoint) {
  auto eq = NewEqualiser();
  eq->SetParameter(5, 1.0f);
  eq->SetParameter(6, 3.0f / 15.0f);
  eq->SetParameter(7, EqValueFromFrequency(1000));
  eq->Start(44100, 512, false);
  eq->Dispatch(effVendorSpecific, kEqRequestMagnitude);
  auto* curve = reinterpret_cast<EqResponseCurve*>(eq->Dispatch(effVendorSpecific, kEqRequestResponseCurve));
  ASSERT_EQ(curve->pointCount.load(), 512);
  int deepest = 0;
  for (int k = 1; k < 512; ++k)
    if (curve->magnitude[k] < curve->magnitude[deepest]) deepest = k;
  // The nearest grid point is number 294, near 996 Hz, where even the widest notch is far
  // shallower than -100 dB. The limit can be met only if that point is evaluated at the notch's
  // exact centre.
  EXPECT_LT(curve->magnitude[deepest], -100.0f);
  // The tolerance is about one grid step at 1 kHz.
  EXPECT_NEAR(GridHertz(deepest, 512, 44100), 1000.0, 15.0);
}

}  // namespace

namespace {

// The host's control thread changes parameters while its audio thread
// processes; no change may be lost, and nothing may race.
TEST(EqEffect, ChangesFromAnotherThreadWhileProcessingAreNotLost) {
  auto eq = NewEqualiser();
  auto* effect = static_cast<EqEffect*>(eq->Effect()->object);
  SetPeak(*eq, 0);
  eq->Start(48000, 64, false);
  std::vector<float> l(64, 0.1f), r(64, 0.1f);
  float* io[] = {l.data(), r.data()};
  std::atomic<bool> done{false};
  std::thread control([&] {
    for (int i = 0; i < 2000; ++i) eq->SetParameter(3, (i % 100) / 100.0f);
    // The last value is stored before the flag, so when the audio loop ends this change has been
    // made, though perhaps not yet applied.
    eq->SetParameter(3, 0.75f);
    done.store(true);
  });
  while (!done.load()) eq->Process(io, io, 64);
  control.join();
  // Ten blocks are 640 samples. A running fade of 240 samples ends within four blocks, and the
  // next block takes up the waiting change.
  for (int i = 0; i < 10; ++i) eq->Process(io, io, 64);  // the last change waits at most one crossfade
  EXPECT_EQ(effect->ResponseCurve().parametersChanged.load(), 0);
  EXPECT_FALSE(effect->UpdatePending());
  EXPECT_EQ(eq->GetParameter(3), 0.75f);
}

}  // namespace
