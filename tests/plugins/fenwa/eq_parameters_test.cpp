/*
 * Drives an equaliser effect, linked into the test, through its parameter calls and checks what
 * comes back: names and defaults, how written values are snapped or clamped, display texts, when a
 * write counts as a change, and the ceiling a sample rate puts on frequencies. Each table row gets
 * a new effect, so no case inherits values from the one before. Parameters lie in six groups of
 * five, so an index is 5 * band + kind, with kinds 0 to 4 for enable, type, frequency, gain and Q.
 */
#include "plugins/fenwa/eq_effect.h"
#include "plugins/base/effect_entry.h"
#include "tests/plugins/host/lib/hosted_plugin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::unique_ptr<HostedPlugin> NewParameterEqualiser() { return HostedPlugin::Create(&StartEffect<EqEffect>); }

TEST(EqParameters, NamesAndDefaultProgram) {
  auto eq = NewParameterEqualiser();
  ASSERT_TRUE(eq);
  const AEffect* e = eq->Effect();
  EXPECT_EQ(e->numPrograms, 1);
  EXPECT_EQ(e->numParams, 30);
  EXPECT_EQ(e->uniqueID, 0x66456e01);
  EXPECT_EQ(eq->Text(effGetProgramName), "Default");
  EXPECT_EQ(eq->Text(effGetProductString), "Morbrix Fenwa");
  EXPECT_EQ(eq->Text(effGetParamName, 0), "1 Enable");
  EXPECT_EQ(eq->Text(effGetParamName, 7), "2 Freq");
  EXPECT_EQ(eq->Text(effGetParamName, 29), "6 Q");
  // Index 30 is one past the last parameter. Text clears its buffer first, so an effect that
  // writes nothing also reads as empty here.
  EXPECT_EQ(eq->Text(effGetParamName, 30), "");
  EXPECT_EQ(eq->Text(effGetParamDisplay, 30), "");
  EXPECT_EQ(eq->GetParameter(30), 0.0f);

  const float frequencies[] = {200, 400, 800, 1600, 3200, 6400};
  for (int band = 0; band < 6; ++band) {
    SCOPED_TRACE(band);
    EXPECT_EQ(eq->GetParameter(5 * band), 0.0f);
    EXPECT_NEAR(EqFrequencyFromValue(eq->GetParameter(5 * band + 2)), frequencies[band], 0.01);
    EXPECT_EQ(eq->GetParameter(5 * band + 3), 0.5f);
  }
  // 200 Hz lies one decade above the 20 Hz bottom of a range three decades wide (20 to 20000 Hz),
  // hence a third.
  EXPECT_NEAR(eq->GetParameter(2), 1.0f / 3.0f, 1e-6);
  // Compared exactly on purpose: 0.6666666f and 2.0f / 3.0f are different floats, so bands 1 and 2
  // do not share one default.
  EXPECT_EQ(eq->GetParameter(4), 0.6666666f);
  EXPECT_EQ(eq->GetParameter(9), 2.0f / 3.0f);
  EXPECT_EQ(eq->Text(effGetParamDisplay, 1), "Low shelf");
  EXPECT_EQ(eq->Text(effGetParamDisplay, 26), "High shelf");
  EXPECT_EQ(eq->Text(effGetParamDisplay, 4), "9.0");
}

TEST(EqParameters, ConditioningOfStoredValues) {
  struct Case {
    int index;
    float value;
    float stored;
  };
  // Enable switches at 0.5. Type is stored in steps of 1/15 with 6 as the highest: 0.07 * 15 =
  // 1.05 becomes step 1, and 0.9 * 15 = 13.5 is held at 6. Gain keeps a value inside 0 to 1 and is
  // clamped outside it.
  const Case cases[] = {
      {0, 0.5f, 1.0f},         {0, 0.49f, 0.0f},        {0, 7.0f, 1.0f},  {1, 0.9f, 6.0f / 15.0f},
      {1, 0.07f, 1.0f / 15.0f}, {1, 1.0f, 6.0f / 15.0f}, {1, -3.0f, 0.0f}, {3, 0.25f, 0.25f},
      {3, 2.0f, 1.0f},         {2, 1.0f, 1.0f},  // no rate yet: nothing is limited
  };
  for (const Case& c : cases) {
    auto eq = NewParameterEqualiser();
    eq->SetParameter(c.index, c.value);
    EXPECT_EQ(eq->GetParameter(c.index), c.stored) << c.index << " " << c.value;
  }
  auto eq = NewParameterEqualiser();
  const float before = eq->GetParameter(3);
  eq->SetParameter(3, std::nanf(""));
  EXPECT_EQ(eq->GetParameter(3), before);
}

TEST(EqParameters, DisplayTextsAndLabels) {
  struct Case {
    int type;        // of band 1
    int kind;
    float value;
    const char* display;
    const char* label;
  };
  // The band's type decides the unit of its Q: dB per octave for type 0, octaves for 2 and 3, none
  // for 5 and 6.
  const Case cases[] = {
      {0, kEqQ, 2.0f / 3.0f, "9.0", "dB/o"},  {2, kEqQ, 0.0f, "0.010", "oct"},  {2, kEqQ, 1.0f, "10.00", "oct"},
      {3, kEqQ, 2.0f / 3.0f, "1.00", "oct"},  {5, kEqQ, 0.5f, "1.00", ""},      {6, kEqQ, 0.0f, "0.10", ""},
      {2, kEqFreq, 1.0f, "20000", "Hz"},      {2, kEqFreq, 0.0f, "20.00", "Hz"},
      {2, kEqFreq, EqValueFromFrequency(200), "200.0", "Hz"},
      {2, kEqGain, 0.5f, "0.0", "dB"},        {2, kEqGain, 1.0f, "18.0", "dB"}, {2, kEqGain, 0.0f, "-18.0", "dB"},
      {2, kEqEnable, 1.0f, "On", ""},         {2, kEqEnable, 0.0f, "Off", ""},
      {4, kEqType, 4.0f / 15.0f, "Band pass", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.display));
    auto eq = NewParameterEqualiser();
    // The type is written first because the Q text depends on it.
    eq->SetParameter(kEqType, c.type / 15.0f);
    eq->SetParameter(c.kind, c.value);
    EXPECT_EQ(eq->Text(effGetParamDisplay, c.kind), c.display);
    EXPECT_EQ(eq->Text(effGetParamLabel, c.kind), c.label);
  }
}

TEST(EqParameters, OnlyChangedValuesMarkTheResponse) {
  auto eq = NewParameterEqualiser();
  auto* effect = static_cast<EqEffect*>(eq->Effect()->object);
  eq->Dispatch(effOpen);
  eq->Dispatch(effStartProcess);  // changes wait for the audio thread now
  // The gain already stands at 0.5, so this write changes nothing and must not count.
  eq->SetParameter(3, 0.5f);
  EXPECT_EQ(effect->ResponseCurve().parametersChanged.load(), 0);
  eq->SetParameter(3, 0.7f);
  EXPECT_EQ(effect->ResponseCurve().parametersChanged.load(), 1);
}

TEST(EqParameters, FrequencyLimitFollowsTheSampleRate) {
  struct Case {
    float rate;
    float highestHz;  // 0: nothing limited
  };
  // The low rates are limited to 0.45 of the rate: 8000 gives 3600 and 1000 gives 450. At 20 Hz
  // that would be 9 Hz, so the bottom of the range, 20 Hz, holds instead.
  const Case cases[] = {{44100, 16000}, {48000, 18000}, {96000, 0}, {8000, 3600}, {1000, 450}, {20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    auto eq = NewParameterEqualiser();
    eq->SetParameter(2, 1.0f);  // restored before the rate: kept
    EXPECT_EQ(eq->GetParameter(2), 1.0f);
    eq->Dispatch(effSetSampleRate, 0, 0, nullptr, c.rate);
    const float limit = c.highestHz > 0 ? EqValueFromFrequency(c.highestHz) : 1.0f;
    EXPECT_TRUE(std::isfinite(eq->GetParameter(2)));
    EXPECT_NEAR(eq->GetParameter(2), limit, 1e-6);
    if (c.highestHz > 0) {
      ASSERT_FALSE(eq->Automated().empty());  // the host learns the lowered values
      EXPECT_EQ(eq->Automated()[0].first, 2);
      // More than one band may be reported: at 8000 Hz, band 6 with its default of 6400 Hz also
      // lies above 3600.
      for (const auto& [index, value] : eq->Automated()) {
        EXPECT_EQ(index % 5, kEqFreq);
        EXPECT_NEAR(value, limit, 1e-6);
        EXPECT_EQ(eq->GetParameter(index), value);
      }
    } else {
      EXPECT_TRUE(eq->Automated().empty());
    }
    // The ceiling applies to writes made after the rate is known too, here on band 2.
    eq->SetParameter(7, 1.0f);
    EXPECT_NEAR(eq->GetParameter(7), limit, 1e-6);
  }
}

}  // namespace
