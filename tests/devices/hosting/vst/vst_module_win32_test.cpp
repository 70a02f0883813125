#include <windows.h>

#include <thread>

#include "core/signals/signal_queue.h"
#include "devices/hosting/state/plugin_state.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"
#include "tests/devices/hosting/vst/loaded_library_win32.h"

namespace {

TEST(VstModuleLoad, EntryPointsAndMagicDecideWhatLoads) {
  VstHost host("Vendor", "Product");
  {
    VstModule module;
    EXPECT_TRUE(module.Load(host, WidePath(MAIN_ONLY_DLL), 0)) << "a DLL that exports only main";
    ASSERT_NE(module.Effect(), nullptr);
    EXPECT_EQ(reinterpret_cast<VstModule*>(module.Effect()->resvd1), &module);
    module.Unload();
    EXPECT_EQ(module.Effect(), nullptr);
    EXPECT_TRUE(module.Directory().empty());
  }
  EXPECT_FALSE(LibraryIsLoaded(MAIN_ONLY_DLL));
  VstModule module;
  EXPECT_FALSE(module.Load(host, WidePath(WRONG_MAGIC_DLL), 0));
  EXPECT_EQ(module.Effect(), nullptr);
  EXPECT_FALSE(LibraryIsLoaded(WRONG_MAGIC_DLL)) << "a refused DLL is freed";
  EXPECT_FALSE(module.Load(host, L"Z:\\no\\such\\plugin.dll", 0));
  // A DLL without either entry point: the system's own.
  EXPECT_FALSE(module.Load(host, L"version.dll", 0));
}

TEST(VstModuleOpen, PinsGiveTheLayoutsWhenThePlugInHasNoArrangement) {
  VstHost host("Vendor", "Product");
  auto module = OpenModule(host, GAIN_DLL);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->InputLayout(), kLayoutStereo);
  EXPECT_EQ(module->OutputLayout(), kLayoutStereo);
  EXPECT_TRUE(module->IsResumed());
  const std::string directory = module->Directory();
  EXPECT_EQ(std::string(GAIN_DLL).rfind(directory, 0), 0u);
  EXPECT_EQ(reinterpret_cast<const char*>(VstHostCallback(module->Effect(), audioMasterGetDirectory, 0, 0, nullptr, 0)),
            module->Directory().c_str());
}

TEST(VstModuleState, ApplyingAStateKeepsIndexesWithinThePlugInsCounts) {
  VstHost host("Vendor", "Product");
  auto instance = OpenInstance(host, GAIN_DLL);
  ASSERT_NE(instance, nullptr);
  VstModule& module = *instance->Module();
  TestPluginProbe& probe = ProbeOf(*instance);
  const std::int32_t id = instance->GetUniqueId();

  PluginState bank;  // 10 programs of 8 values for a plug-in with 3 of 4
  ASSERT_TRUE(bank.InitBankParameters(id, 1, 10, 8));
  for (int i = 0; i < 80; ++i) bank.Values()[i] = 0.25f;
  EXPECT_TRUE(module.ApplyState(bank));
  PluginState program;
  ASSERT_TRUE(program.InitProgramParameters(id, 1, "Wide", 8));
  for (int i = 0; i < 8; ++i) program.Values()[i] = 0.75f;
  EXPECT_TRUE(module.ApplyState(program));
  EXPECT_EQ(probe.outOfRangeCalls, 0);
  EXPECT_EQ(instance->GetParameter(2), 0.75f);
  instance->SetProgram(2);
  EXPECT_EQ(instance->GetParameter(1), 0.25f);

  // Another plug-in's state changes nothing.
  const int before = TotalCalls(probe);
  PluginState other;
  ASSERT_TRUE(other.InitProgramParameters(id + 1, 1, "Other", 4));
  EXPECT_FALSE(module.ApplyState(other));
  EXPECT_EQ(TotalCalls(probe), before);
}

TEST(VstModuleEdits, BeginEditQueuesEvenWhenTheEditListIsFull) {
  VstHost host("Vendor", "Product");
  auto module = OpenModule(host, GAIN_DLL);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->BeginEdit(1), 1);
  EXPECT_EQ(module->BeginEdit(1), 1) << "already in edit";
  EXPECT_EQ(module->BeginEdit(7), 0) << "no such parameter";
  EXPECT_TRUE(module->IsParameterInEdit(1));
  EXPECT_EQ(module->EndEdit(1), 1);
  EXPECT_EQ(module->EndEdit(1), 0);
  ParameterChange change;
  std::vector<std::int32_t> kinds;
  while (module->ParameterChanges().Pop(change)) kinds.push_back(change.kind);
  EXPECT_EQ(kinds, (std::vector<std::int32_t>{kParameterBeginEdit, kParameterBeginEdit, kParameterEndEdit,
                                              kParameterEndEdit}));
}

TEST(VstHostIdle, OtherModulesIdleOnlyOnTheGuiThread) {
  VstHost host("Vendor", "Product");
  auto first = OpenInstance(host, GAIN_DLL);
  auto second = OpenInstance(host, GAIN_DLL);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  AEffect* effect = second->Module()->Effect();
  EXPECT_EQ(VstHostCallback(effect, audioMasterNeedIdle, 0, 0, nullptr, 0), 1);
  TestPluginProbe& probe = ProbeOf(*second);
  host.SetGuiThread(std::this_thread::get_id(), nullptr);

  std::thread([&] { EXPECT_EQ(VstHostCallback(first->Module()->Effect(), audioMasterIdle, 0, 0, nullptr, 0), 0); })
      .join();
  EXPECT_EQ(probe.opcodeCalls[effIdle], 0) << "idle asked for off the GUI thread";
  VstHostCallback(first->Module()->Effect(), audioMasterIdle, 0, 0, nullptr, 0);
  EXPECT_EQ(probe.opcodeCalls[effIdle], 1);
  VstHostCallback(effect, audioMasterIdle, 0, 0, nullptr, 0);
  EXPECT_EQ(probe.opcodeCalls[effIdle], 1) << "the caller itself is not idled";
}

TEST(VstHostCallbackAnswers, ModuleRequestsFollowTheCallingEffect) {
  VstHost host("Vendor", "Product");
  auto instance = OpenInstance(host, GAIN_DLL);
  ASSERT_NE(instance, nullptr);
  VstModule& module = *instance->Module();
  AEffect* effect = module.Effect();
  auto ask = [&](VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0) {
    return VstHostCallback(effect, opcode, index, value, ptr, opt);
  };
  EXPECT_EQ(ask(audioMasterCurrentId), effect->uniqueID);
  EXPECT_EQ(ask(audioMasterGetSampleRate), 48000);
  EXPECT_EQ(ask(audioMasterGetBlockSize), 512);
  EXPECT_EQ(ask(audioMasterGetNumAutomatableParameters), 4);
  EXPECT_EQ(ask(audioMasterTempoAt), 0) << "no engine";
  const auto* idleTime = reinterpret_cast<const VstTimeInfo*>(ask(audioMasterGetTime));
  ASSERT_NE(idleTime, nullptr);
  EXPECT_EQ(idleTime->flags, 0x2e00);
  EXPECT_EQ(idleTime->sampleRate, 48000.0);

  FakeEngine engine;
  engine.offline = true;
  engine.blockStart = 4096;
  instance->timeOffset = 32;
  instance->SetTimeOffset();
  instance->Configure(&engine, kFloat32, 0, 0);
  EXPECT_EQ(ask(audioMasterTempoAt, 0, 10), 1200000);
  EXPECT_EQ(ask(audioMasterGetCurrentProcessLevel), kVstProcessLevelOffline);
  EXPECT_EQ(reinterpret_cast<const VstTimeInfo*>(ask(audioMasterGetTime))->samplePos, 4096.0 + 32.0);

  // A SysEx event and a too-small MIDI event are skipped.
  VstMidiEvent note{kVstMidiType, 32, 5, 0, 0, 0, {char(0x90), 60, 100, 0}, 0, 0, 0, 0};
  VstMidiEvent shortNote = note;
  shortNote.byteSize = 20;
  VstEvent sysex{kVstSysExType, 32, 0, 0, {}};
  struct {
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[3];
  } list{3, 0, {&sysex, reinterpret_cast<VstEvent*>(&shortNote), reinterpret_cast<VstEvent*>(&note)}};
  EXPECT_EQ(ask(audioMasterProcessEvents, 0, 0, &list), 1);
  OutputEvent event;
  ASSERT_TRUE(instance->PopOutputEvent(event));
  EXPECT_EQ(event.time, 4096 + 5);
  EXPECT_EQ(event.status, 0x90);
  EXPECT_EQ(event.data1, 60);
  EXPECT_FALSE(instance->PopOutputEvent(event));

  // Two pin reports in a row are passed on once until the instance has reconfigured.
  int reports = 0;
  SignalCallback counter(&reports, [](void* owner) { ++*static_cast<int*>(owner); });
  counter.SetPriority(Signal::kImmediate);
  counter.ConnectTo(module.IoChanged);
  EXPECT_EQ(ask(audioMasterIOChanged), 1);
  EXPECT_EQ(ask(audioMasterIOChanged), 1);
  SignalQueue::DeliverPending();  // reports reach the GUI thread at its idle step
  EXPECT_EQ(reports, 1);

  // Automation reports reach the parameter queue; unknown indexes do not.
  EXPECT_EQ(ask(audioMasterAutomate, 2, 0, nullptr, 0.5f), 0);
  EXPECT_EQ(ask(audioMasterAutomate, 9, 0, nullptr, 0.5f), 0);
  ParameterChange change;
  ASSERT_TRUE(instance->PopParameterChange(change));
  EXPECT_EQ(change.index, 2);
  EXPECT_EQ(change.value, 0.5f);
  EXPECT_FALSE(instance->PopParameterChange(change));

  // An effect record the host did not make gets no module answers.
  AEffect stranger = *effect;
  EXPECT_EQ(VstHostCallback(&stranger, audioMasterGetSampleRate, 0, 0, nullptr, 0), 0);
  module.SetEngine(nullptr);
}

}  // namespace
