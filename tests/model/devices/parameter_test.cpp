#include "model/devices/parameter.h"

#include <gtest/gtest.h>

#include <limits>

#include "model/devices/own_effect_parameters.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

class ParameterTest : public ModelTest {
 protected:
  Owned<Parameter> parameter{new Parameter()};
};

TEST_F(ParameterTest, NewParameterIsAnEmptyControlChange) {
  EXPECT_EQ(parameter->GetName(), L"New parameter");
  EXPECT_EQ(parameter->GetKind(), parameter_kind::kControlChange);
  EXPECT_EQ(parameter->GetCount(), 1);
  EXPECT_FALSE(parameter->IsStepped());
  EXPECT_FALSE(parameter->IsContinuous());
}

struct MidiMessageCase {
  std::uint8_t status, number;
  const wchar_t* name;
  std::int32_t from, to, defaultValue;
  bool recordAsCurve;
};

TEST_F(ParameterTest, MidiMessagesSetKindNameAndRange) {
  const MidiMessageCase cases[] = {
      {0xB0, 7, L"Volume", 0, 127, 100, true},
      {0xB0, 3, L"CC 3", 0, 127, 0, true},
      {0xB0, 64, L"Sustain Pedal", 0, 127, 0, true},
      {0xE0, 0, L"Pitch Bend", -8192, 8191, 0, true},
      {0xC0, 0, L"Program Change", 0, 127, 0, false},
      {0xD0, 0, L"Channel Pressure", 0, 127, 0, true},
      {0xA0, 60, L"Poly Pressure C3", 0, 127, 0, true},
      {0xA0, 1, L"Poly Pressure C#-2", 0, 127, 0, true},
  };
  for (const MidiMessageCase& c : cases) {
    Parameter p;
    p.SetMidiMessage(token, c.status, c.number);
    SCOPED_TRACE(testing::Message() << std::hex << int(c.status) << " " << std::dec << int(c.number));
    EXPECT_EQ(p.GetKind(), c.status);
    EXPECT_EQ(p.GetName(), c.name);
    EXPECT_EQ(p.GetFrom(), c.from);
    EXPECT_EQ(p.GetTo(), c.to);
    EXPECT_EQ(p.GetDefault(), c.defaultValue);
    EXPECT_EQ(p.RecordsAsCurve(), c.recordAsCurve);
    EXPECT_TRUE(p.IsStepped());
  }
}

TEST_F(ParameterTest, ARangeWiderThanThirtyTwoBitsKeepsItsEndsAndFractions) {
  parameter->SetKind(token, parameter_kind::kPlugin);
  parameter->SetRange(token, -2000000000, 2000000000, 0, 0);
  EXPECT_EQ(parameter->GetCount(), std::numeric_limits<std::int32_t>::max()) << "held at the type's end, not wrapped";
  EXPECT_EQ(parameter->IntegerOf(0), -2000000000);
  EXPECT_NEAR(parameter->IntegerOf(kFractionOne), 2000000000, 2) << "the top, as the scale rounds it";
  EXPECT_EQ(parameter->FractionOf(2000000000), kFractionOne);
  EXPECT_NEAR(parameter->GetDefaultFraction(nullptr), 0.5, 1e-9);
  EXPECT_EQ(parameter->FormatValueText(kFractionOne, false, false), L"0.99") << "the top, cut to hundredths";
}

TEST_F(ParameterTest, RangesAreClampedByKind) {
  parameter->SetRange(token, 50, 10, 99, 0);
  EXPECT_EQ(parameter->GetFrom(), 50);
  EXPECT_EQ(parameter->GetTo(), 50);  // to below from
  EXPECT_EQ(parameter->GetDefault(), 50);
  parameter->SetRange(token, -5, 300, 400, 0);
  EXPECT_EQ(parameter->GetFrom(), 0);
  EXPECT_EQ(parameter->GetTo(), 127);
  EXPECT_EQ(parameter->GetDefault(), 127);
  EXPECT_EQ(parameter->GetCount(), 128);
  parameter->SetKind(token, parameter_kind::kLevel);
  EXPECT_EQ(parameter->GetTo(), 0);
  EXPECT_TRUE(parameter->IsContinuous());
  EXPECT_FALSE(parameter->IsStepped());
  EXPECT_EQ(Parameter::MaxValueOf(parameter_kind::kNrpn), 0x3FFF);
  EXPECT_EQ(Parameter::MaxValueOf(parameter_kind::kSysEx), 0);
}

TEST_F(ParameterTest, SettersNotifyOnlyOnChange) {
  SignalProbe changed(parameter->Changed);
  parameter->SetKind(token, parameter_kind::kPlugin);
  parameter->SetKind(token, parameter_kind::kPlugin);
  parameter->SetPluginParameterIndex(token, 4);
  parameter->SetPluginParameterIndex(token, 4);
  parameter->SetRange(token, 0, 0, 0, 0);
  EXPECT_EQ(changed.count, 2);
  EXPECT_TRUE(parameter->IsModified());
}

struct FormatCase {
  std::uint8_t kind;
  std::int32_t from, to;
  std::uint32_t value;
  bool integerOnly;
  const wchar_t* text;
};

TEST_F(ParameterTest, ValueTexts) {
  const FormatCase cases[] = {
      {parameter_kind::kLevel, 0, 0, 0x80000000u, false, L"0.0"},
      {parameter_kind::kLevel, 0, 0, 0, false, L"-Inf"},
      {parameter_kind::kSend, 0, 0, 0x40000000u, false, L"-18.1"},  // cubic law: 60 log10(0.5)
      {parameter_kind::kPan, 0, 0, 0x40000000u, false, L"C"},
      {parameter_kind::kPan, 0, 0, 0, false, L"R"},
      {parameter_kind::kPan, 0, 0, 0x80000000u, false, L"L"},
      {parameter_kind::kPan, 0, 0, 1, false, L"R99"},
      {parameter_kind::kPan, 0, 0, 0x7FFFFFFFu, false, L"L99"},
      {parameter_kind::kPan, 0, 0, 0x20000000u, false, L"R50"},
      {parameter_kind::kPan, 0, 0, 0x60000000u, false, L"L50"},
      {parameter_kind::kControlChange, 0, 127, 0x80000000u, false, L"127"},
      {parameter_kind::kControlChange, 0, 127, 0, false, L"0"},
      {parameter_kind::kPitchBend, -8192, 8191, 0, false, L"-1.00"},
      {parameter_kind::kPitchBend, -8192, 8191, 0x40000000u, false, L"0.00"},
      {parameter_kind::kPitchBend, -8192, 8191, 0x80000000u, false, L"1.00"},
      {parameter_kind::kPitchBend, -8192, 8191, 0x40000000u, true, L"-1"},  // 8191 steps up from -8192
      {parameter_kind::kNrpn, 0, 0x3FFF, 0x40000000u, false, L"0.49"},  // 8191 of 16383 steps
      {parameter_kind::kPlugin, 0, 0, 0x40000000u, false, L"0.50"},
      // An unclamped kind with a single wide value has no steps to divide.
      {parameter_kind::kSysEx, 5000, 5000, 0x40000000u, false, L"5000"},
  };
  for (const FormatCase& c : cases) {
    Parameter p;
    p.SetKind(token, c.kind);
    p.SetRange(token, c.from, c.to, c.from, 0);
    wchar_t buffer[32];
    p.FormatValue(buffer, 32, c.value, c.integerOnly, false);
    EXPECT_STREQ(buffer, c.text) << int(c.kind) << " " << c.value;
  }
  Parameter plugin;
  plugin.SetKind(token, parameter_kind::kPlugin);
  EXPECT_EQ(plugin.FormatValueText(0x40000000u, false, true), L"0.500");
  wchar_t small[3];
  plugin.FormatValue(small, 3, 0x40000000u, false, false);
  EXPECT_STREQ(small, L"0.");  // cut to the buffer
}

TEST_F(ParameterTest, DefaultsAndOrigins) {
  parameter->SetMidiMessage(token, 0xB0, 7);
  EXPECT_EQ(parameter->GetDefaultValue(nullptr), static_cast<std::uint32_t>(100LL * 0x80000000LL / 127));
  EXPECT_DOUBLE_EQ(parameter->GetDefaultFraction(nullptr), 100.0 / 127);
  EXPECT_EQ(parameter->GetOriginValue(nullptr), 0u);

  Parameter pitch;
  pitch.SetMidiMessage(token, 0xE0, 0);
  // Zero lies 8192 of 16383 steps up.
  EXPECT_EQ(pitch.GetOriginValue(nullptr), static_cast<std::uint32_t>(8192LL * 0x80000000LL / 16383));
  EXPECT_DOUBLE_EQ(pitch.GetOriginFraction(nullptr), 8192.0 / 16383);

  Parameter level, pan;
  level.SetKind(token, parameter_kind::kLevel);
  pan.SetKind(token, parameter_kind::kPan);
  EXPECT_EQ(level.GetDefaultValue(nullptr), kFractionOne);
  EXPECT_EQ(level.GetOriginValue(nullptr), 0u);
  EXPECT_EQ(pan.GetDefaultValue(nullptr), kFractionHalf);
  EXPECT_EQ(pan.GetOriginFraction(nullptr), 0.5);
}

TEST_F(ParameterTest, OwnPluginParametersTakeTheBuiltInTables) {
  Owned<DeviceMap> equalizer(new DeviceMap());
  equalizer->SetPluginFile(token, L"C:\\Plugins\\Fenwa.dll", kOwnEqualizerId, 0);
  Owned<DeviceMap> foreign(new DeviceMap());
  foreign->SetPluginFile(token, L"C:\\Plugins\\Other.dll", 0x12345678, 0);

  Parameter gain;
  gain.SetKind(token, parameter_kind::kPlugin);
  gain.SetPluginParameterIndex(token, 3);
  EXPECT_DOUBLE_EQ(gain.GetDefaultFraction(equalizer.get()), 0.5);
  EXPECT_EQ(gain.GetOriginValue(equalizer.get()), kFractionHalf);
  EXPECT_EQ(gain.GetDefaultValue(foreign.get()), 0u);
  EXPECT_EQ(gain.GetDefaultValue(nullptr), 0u);

  gain.SetPluginParameterIndex(token, 99);  // beyond the plug-in's parameters
  EXPECT_EQ(gain.GetDefaultValue(equalizer.get()), 0u);
}

TEST_F(ParameterTest, SameParameterComparesTheKindsOwnFields) {
  Parameter a, b;
  a.SetMidiMessage(token, 0xB0, 7);
  b.SetMidiMessage(token, 0xB0, 7);
  EXPECT_TRUE(a.IsSameParameter(b));
  b.SetControllerNumber(token, 8);
  EXPECT_FALSE(a.IsSameParameter(b));

  Parameter s1, s2;
  s1.SetKind(token, parameter_kind::kSysEx);
  s2.SetKind(token, parameter_kind::kSysEx);
  s1.SetSysExTemplate(token, L"F0 [VALUE] F7");
  s2.SetSysExTemplate(token, L"F0 [value] F7");
  EXPECT_FALSE(s1.IsSameParameter(s2));  // template texts compare exactly
  s1.SetControllerNumber(token, 5);      // not a field of SysEx parameters
  s2.SetSysExTemplate(token, L"F0 [VALUE] F7");
  EXPECT_TRUE(s1.IsSameParameter(s2));
}

TEST_F(ParameterTest, VisibilityNotifiesTheDefinitionOnlyWhenAsked) {
  Owned<DeviceDefinition> definition(new DeviceDefinition());
  auto* p = new Parameter();
  p->AttachChild(token, *definition, nullptr);
  SignalProbe parameters(definition->ParametersChanged);
  SignalProbe changed(p->Changed);
  p->SetShowInRack(token, true, false);
  EXPECT_EQ(parameters.count, 0);
  EXPECT_EQ(changed.count, 0);
  EXPECT_TRUE(p->IsShownInRack());
  p->SetShowInMixer(token, true, true);
  EXPECT_EQ(parameters.count, 1);
  EXPECT_EQ(changed.count, 1);
}

TEST_F(ParameterTest, DeletingRemovesItsEventsAndClearsHistories) {
  class NoOpItem : public UndoItem {
   public:
    bool Redo(Sequence&) override { return true; }
    bool Undo(Sequence&) override { return true; }
  };
  Owned<Project> root(new Project());
  auto* used = new Parameter();
  used->AttachChild(token, *root, nullptr);
  auto* other = new Parameter();
  other->AttachChild(token, *root, nullptr);
  Track track{token};
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *root, nullptr);
  {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    for (int i = 0; i < 3; ++i) {
      auto* e = CreateEventOf<ParamEvent>();
      e->Set(i * 10, 5, i == 1 ? other : used, &track);
      scope.Insert(e, nullptr);
    }
    scope.Commit();
  }
  arrangement->PerformAction(token, std::make_unique<NoOpItem>());
  EXPECT_EQ(used->GetUseCount(), 2);
  used->Delete(token);
  EXPECT_EQ(arrangement->GetEventCount(), 1);
  EXPECT_EQ(static_cast<ParamEvent*>(arrangement->FirstEvent())->GetParameter(), other);
  EXPECT_TRUE(arrangement->History().Empty());
  EXPECT_EQ(track.events.Count(), 1);
}

}  // namespace
