// What a plug-in reports is bounded before the program uses it: an effect
// without the functions it needs, pin counts no layout holds and latencies
// over ten seconds and parameter counts past the bound are refused, program
// counts are cut, and parameter indices outside the plug-in's range never
// reach it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "devices/hosting/device_port.h"
#include "devices/hosting/instances/instance_library.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"

namespace {

void SetEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

// What the misreporting plug-in reports, set while it loads ("" for its
// own value).
struct Reports {
  std::string inputs, outputs, programs, latency, functions, parameters;
};

class ReportedValuesTest : public ::testing::Test {
 protected:
  ~ReportedValuesTest() override { Tell(Reports{}); }

  static void Tell(const Reports& reports) {
    SetEnvironment(kMisreportInputs, reports.inputs);
    SetEnvironment(kMisreportOutputs, reports.outputs);
    SetEnvironment(kMisreportPrograms, reports.programs);
    SetEnvironment(kMisreportLatency, reports.latency);
    SetEnvironment(kMisreportFunctions, reports.functions);
    SetEnvironment(kMisreportParameters, reports.parameters);
  }
  // The module loaded and opened at 48 kHz, or null when refused.
  std::unique_ptr<VstModule> Open(const Reports& reports) {
    Tell(reports);
    return OpenModule(host, MISREPORTS_DLL);
  }
  std::unique_ptr<VstPluginInstance> Instance(const Reports& reports) {
    Tell(reports);
    return OpenInstance(host, MISREPORTS_DLL);
  }

  VstHost host{"Vendor", "Product"};
};

TEST_F(ReportedValuesTest, AnEffectWithoutTheFunctionsItCallsIsRefused) {
  struct Case {
    const char* functions;
    bool loads;
  };
  for (const Case& c : {Case{"", true}, Case{"dispatcher", false}, Case{"getParameter", false},
                        Case{"setParameter", false}, Case{"processReplacing", false},
                        Case{"accumulating", true},  // no replacing, and an accumulating process
                        Case{"accumulating,process", false}}) {
    SCOPED_TRACE(c.functions);
    Tell(Reports{"", "", "", "", c.functions, ""});
    VstModule module;
    EXPECT_EQ(module.Load(host, WidePath(MISREPORTS_DLL), 0), c.loads);
  }
  auto accumulating = Instance(Reports{"", "", "", "", "accumulating", ""});
  ASSERT_NE(accumulating, nullptr);
  FakeEngine engine;
  engine.block = 32;
  accumulating->Configure(&engine, kFloat32, 0, 0);
  TestBlock input(2, 32);
  ProcessBlock(*accumulating, input.block);
  EXPECT_EQ(OutputsOf(*accumulating, 32), input.samples) << "gain 2 × 0.5 onto zeroed outputs";
}

TEST_F(ReportedValuesTest, PinCountsNoLayoutHoldsAreRefused) {
  struct Case {
    const char* inputs;
    const char* outputs;
    bool opens;
  };
  for (const Case& c : {Case{"255", "255", true}, Case{"0", "1", true}, Case{"256", "2", false},
                        Case{"2", "10000", false}, Case{"-5", "2", false}, Case{"2", "-1", false},
                        Case{"2", "2147483647", false}}) {
    SCOPED_TRACE(std::string(c.inputs) + " in, " + c.outputs + " out");
    auto instance = Instance(Reports{c.inputs, c.outputs, "", "", "", ""});
    ASSERT_EQ(instance != nullptr, c.opens);
    if (instance == nullptr) continue;
    EXPECT_EQ(instance->InputCount(), std::atoi(c.inputs));
    EXPECT_EQ(instance->OutputCount(), std::atoi(c.outputs));
    EXPECT_EQ(LayoutChannels(instance->Port()->Layout()), std::max(instance->InputCount(), instance->OutputCount()));
  }
  InstanceLibrary library;
  InstanceRequest request;
  request.path = WidePath(MISREPORTS_DLL);
  Tell(Reports{"2", "10000", "", "", "", ""});
  EXPECT_EQ(library.CreateUnshared(request), nullptr);
  EXPECT_TRUE(library.Instances().empty());
}

TEST_F(ReportedValuesTest, PinsChangedBeyondALayoutFailTheInstance) {
  auto instance = Instance(Reports{});
  ASSERT_NE(instance, nullptr);
  instance->Module()->Effect()->numOutputs = 10000;
  instance->OnPinsChanged();
  EXPECT_TRUE(instance->IsFailed());
  EXPECT_EQ(instance->OutputCount(), 2);
  EXPECT_EQ(LayoutChannels(instance->Port()->Layout()), 2);
}

TEST_F(ReportedValuesTest, LatencyIsNeverNegativeAndAtMostTenSeconds) {
  struct Case {
    const char* latency;
    bool opens;
    std::int32_t taken;
  };
  for (const Case& c : {Case{"-5", true, 0}, Case{"480000", true, 480000}, Case{"480001", false, 0}}) {
    SCOPED_TRACE(c.latency);
    auto module = Open(Reports{"", "", "", c.latency, "", ""});
    ASSERT_EQ(module != nullptr, c.opens);
    if (module != nullptr) {
      EXPECT_EQ(module->Latency(), c.taken);
    }
  }
  // The same bounds when the plug-in reports a change.
  auto instance = Instance(Reports{"", "", "", "64", "", ""});
  ASSERT_NE(instance, nullptr);
  AEffect& effect = *instance->Module()->Effect();
  effect.initialDelay = -7;
  instance->OnPinsChanged();
  EXPECT_EQ(instance->GetLatency(), 0);
  EXPECT_FALSE(instance->IsFailed());
  effect.initialDelay = 480001;
  instance->OnPinsChanged();
  EXPECT_TRUE(instance->IsFailed());
}

TEST_F(ReportedValuesTest, ProgramCountsAreCutToWhatTheProgramHolds) {
  struct Case {
    const char* programs;
    std::int32_t used;
  };
  for (const Case& c : {Case{"2147483647", VstModule::kMaxPrograms}, Case{"50000000", VstModule::kMaxPrograms},
                        Case{"65536", 65536}, Case{"-3", 0}}) {
    SCOPED_TRACE(c.programs);
    Tell(Reports{"", "", c.programs, "", "", ""});
    InstanceLibrary library;
    InstanceRequest request;
    request.path = WidePath(MISREPORTS_DLL);
    HostedDevice* instance = library.CreateUnshared(request);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetProgramCount(), c.used);
    EXPECT_EQ(instance->GetProgramNameAt(0), c.used > 0 ? L"First" : L"");
    library.Release(instance);
  }
}

// Every parameter's name is asked for the plug-in's definition: a count
// past the bound is refused before anything asks.
TEST_F(ReportedValuesTest, ParameterCountsPastTheBoundAreRefused) {
  struct Case {
    const char* parameters;
    bool opens;
    std::int32_t used;
  };
  for (const Case& c : {Case{"2147483647", false, 0}, Case{"65537", false, 0}, Case{"65536", true, 65536},
                        Case{"-3", true, 0}}) {
    SCOPED_TRACE(c.parameters);
    Tell(Reports{"", "", "", "", "", c.parameters});
    InstanceLibrary library;
    InstanceRequest request;
    request.path = WidePath(MISREPORTS_DLL);
    HostedDevice* instance = library.CreateUnshared(request);
    ASSERT_EQ(instance != nullptr, c.opens);
    if (instance == nullptr) continue;
    EXPECT_EQ(instance->GetParameterCount(), c.used);
    library.Release(instance);
  }
  // A count raised past the bound after opening is cut to it.
  auto module = Open(Reports{});
  ASSERT_NE(module, nullptr);
  module->Effect()->numParams = 2147483647;
  EXPECT_EQ(module->ParameterCount(), VstModule::kMaxParameters);
}

TEST_F(ReportedValuesTest, ParameterIndicesOutsideThePlugInsNeverReachIt) {
  auto instance = OpenInstance(host, GAIN_DLL);  // 4 parameters
  ASSERT_NE(instance, nullptr);
  TestPluginProbe& probe = ProbeOf(*instance);
  std::wstring name = L"kept", display = L"kept", label = L"kept";
  for (std::int32_t index : {-1, 4, 1 << 30}) {
    instance->SetParameter(index, 0.5f);
    EXPECT_EQ(instance->GetParameter(index), 0.0f);
    instance->ApplyQueuedParameter(index, 0.5f);
    instance->GetParameterName(index, name);
    instance->GetParameterText(index, display, label);
    instance->BeginParameterEdit(index);
    instance->EndParameterEdit(index);
  }
  EXPECT_EQ(probe.outOfRangeCalls, 0);
  EXPECT_EQ(probe.opcodeCalls[effGetParamName], 0);
  EXPECT_EQ(probe.opcodeCalls[effGetParamDisplay], 0);
  EXPECT_EQ(name, L"kept");
  EXPECT_EQ(label, L"kept");
  instance->ApplyQueuedParameter(3, 1.0f);
  EXPECT_EQ(instance->GetParameter(3), 1.0f) << "indices within the range still arrive";
}

}  // namespace
