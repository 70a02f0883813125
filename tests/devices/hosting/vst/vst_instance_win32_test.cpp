#include <windows.h>

#include <thread>

#include "core/signals/signal_queue.h"
#include "devices/hosting/state/plugin_state.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"

namespace {

TEST(VstInstance, ConstructionProbesNamesAndCounts) {
  VstHost host("Vendor", "Product");
  auto gain = OpenInstance(host, GAIN_DLL);
  auto own = OpenInstance(host, OWN_DLL);
  auto synth = OpenInstance(host, MIDI_DLL);
  ASSERT_TRUE(gain && own && synth);
  EXPECT_EQ(gain->GetVendorName(), L"Tester");
  EXPECT_FALSE(gain->IsOwnPlugin());
  EXPECT_TRUE(own->IsOwnPlugin());
  EXPECT_EQ(gain->GetProductName(), L"Test Effect");
  EXPECT_TRUE(gain->Accepts1In1Out());
  EXPECT_FALSE(gain->Accepts1In2Out());
  EXPECT_EQ(gain->GetProgramCount(), 3);
  EXPECT_EQ(gain->GetProgramNameAt(1), L"Second");
  EXPECT_EQ(gain->GetProgramNameAt(3), L"");
  EXPECT_TRUE(synth->WantsMidi());
  EXPECT_FALSE(gain->WantsMidi());
  EXPECT_EQ(synth->MidiInputChannels(), 16) << "a plug-in answering 40 gets 16";
  EXPECT_EQ(synth->InputCount(), 0);
  EXPECT_EQ(synth->OutputCount(), 2);
}

TEST(VstInstance, OverlongPlugInTextIsBounded) {
  VstHost host(std::string(100, 'h'), "Product");
  auto instance = OpenInstance(host, LONG_TEXT_DLL);
  ASSERT_NE(instance, nullptr);
  TestPluginProbe& probe = ProbeOf(*instance);
  EXPECT_EQ(probe.hostTextOverruns, 0) << "the host's vendor string stays within 64 bytes";
  EXPECT_EQ(instance->GetVendorName(), std::wstring(600, L'w'));
  EXPECT_EQ(instance->GetProgramNameAt(0), std::wstring(27, L'w')) << "table names are cut to 27 characters";
  std::wstring name, display, label;
  instance->GetParameterName(0, name);
  instance->GetParameterText(0, display, label);
  EXPECT_EQ(name.size(), 600u);
  EXPECT_EQ(label.size(), 600u);
  EXPECT_FALSE(instance->IsFailed());
}

TEST(VstInstance, SetParameterQueuesOnlyRealChangesWithTheReadBackValue) {
  VstHost host("Vendor", "Product");
  auto instance = OpenInstance(host, GAIN_DLL);
  ASSERT_NE(instance, nullptr);
  ParameterChange change;
  instance->SetParameter(3, 0.8f);  // a switch: becomes 1
  ASSERT_TRUE(instance->PopParameterChange(change));
  EXPECT_EQ(change.index, 3);
  EXPECT_EQ(change.value, 1.0f);
  instance->SetParameter(3, 0.9f);  // still 1: nothing changed
  EXPECT_FALSE(instance->PopParameterChange(change));
}

TEST(VstInstance, PendingBankLandsBeforeTheProgramAndNamesAreRebuilt) {
  VstHost host("Vendor", "Product");
  auto instance = OpenInstance(host, GAIN_DLL);
  ASSERT_NE(instance, nullptr);
  PluginState bank;
  ASSERT_TRUE(bank.InitBankParameters(instance->GetUniqueId(), 1, 3, 4));
  for (int p = 0; p < 3; ++p) {
    bank.SetProgramName(p, std::string("Bank ") + char('A' + p));
    for (int i = 0; i < 4; ++i) bank.Values()[p * 4 + i] = 0.1f * float(p + 1);
  }
  int renamed = 0;
  SignalCallback names(&renamed, [](void* owner) { ++*static_cast<int*>(owner); });
  names.SetPriority(Signal::kImmediate);
  names.ConnectTo(instance->ProgramNamesChanged);
  EXPECT_TRUE(instance->RequestState(bank));
  instance->RequestProgram(2);
  instance->ApplyPendingChanges();
  EXPECT_EQ(instance->GetProgram(), 2);
  EXPECT_FLOAT_EQ(instance->GetParameter(0), 0.3f);
  EXPECT_EQ(instance->GetProgramNameAt(0), L"Bank A");
  EXPECT_EQ(renamed, 1);
  EXPECT_EQ(instance->PendingProgram(), -1);
  EXPECT_EQ(instance->PendingState(), nullptr);
  EXPECT_TRUE(instance->Module()->IsResumed());
}

TEST(VstBlockProcessing, ConfigureChangesOnlyWhatDiffers) {
  VstHost host("Vendor", "Product");
  auto instance = OpenInstance(host, GAIN_DLL);
  ASSERT_NE(instance, nullptr);
  TestPluginProbe& probe = ProbeOf(*instance);
  FakeEngine engine;
  engine.rate = 96000;
  engine.block = 128;
  instance->Configure(&engine, kFloat64, 0, 0);
  EXPECT_EQ(instance->Format(), kFloat32) << "no double precision without the plug-in's support";
  EXPECT_EQ(probe.opcodeCalls[effSetProcessPrecision], 0);
  EXPECT_EQ(instance->BlockSize(), 128);
  EXPECT_EQ(instance->ChannelStride(), 512u);
  EXPECT_EQ(instance->Module()->SampleRate(), 96000.0);
  EXPECT_TRUE(instance->Module()->IsResumed());
  const int calls = TotalCalls(probe);
  instance->Configure(&engine, kFloat64, 0, 0);
  EXPECT_EQ(TotalCalls(probe), calls) << "the same configuration again calls nothing";
}

TEST(VstBlockProcessing, ChannelLayoutsChangeOnlyWhileSuspendedWithMonoFallbacks) {
  VstHost host("Vendor", "Product");
  auto instance = OpenInstance(host, GAIN_DLL);
  ASSERT_NE(instance, nullptr);
  EXPECT_FALSE(instance->SetChannelLayouts(kLayoutStereo, kLayoutStereo)) << "resumed";
  instance->SetResumed(false);
  EXPECT_TRUE(instance->SetChannelLayouts(kLayoutStereo, kLayoutStereo));
  EXPECT_TRUE(instance->SetChannelLayouts(kLayoutMono, kLayoutMono)) << "through 1in1out";
  EXPECT_FALSE(instance->SetChannelLayouts(kLayoutMono, kLayoutStereo)) << "no 1in2out";
  EXPECT_FALSE(instance->SetChannelLayouts(0x600003f, 0x600003f));
}

TEST(VstBlockProcessing, InputsArePassedDirectConvertedOrZeroed) {
  VstHost host("Vendor", "Product");
  auto instance = OpenInstance(host, GAIN_DLL);
  auto own = OpenInstance(host, OWN_DLL);
  ASSERT_TRUE(instance && own);
  FakeEngine engine;
  engine.block = 64;
  instance->Configure(&engine, kFloat32, 0, 0);
  own->Configure(&engine, kFloat32, 0, 0);
  TestPluginProbe& probe = ProbeOf(*instance);

  TestBlock stereo(2, 64);
  ProcessBlock(*instance, stereo.block);
  EXPECT_EQ(instance->DirectInputPointers()[0], stereo.samples.data()) << "a matching block is passed without copying";
  std::vector<float> out = OutputsOf(*instance, 64);
  for (int i = 0; i < 128; ++i) ASSERT_EQ(out[i], stereo.samples[i]) << i;  // gain 2 × 0.5

  // A mono block of 16-bit samples: channel 0 converted, channel 1 zeroed.
  std::vector<std::int16_t> mono(64, 16384);
  AudioBlock block = stereo.block;
  block.data = mono.data();
  block.channels = 1;
  block.format = kInt16;
  block.bytesPerSample = 2;
  block.channelStride = 128;
  ProcessBlock(*instance, block);
  out = OutputsOf(*instance, 64);
  EXPECT_EQ(out[0], 0.5f);
  EXPECT_EQ(out[64], 0.0f);

  AudioBlock silent = stereo.block;
  silent.silent = 1;
  ProcessBlock(*instance, silent);
  EXPECT_EQ(probe.nullInputBlocks, 0);
  EXPECT_EQ(probe.lastProcessFirstInput, 0.0f) << "other plug-ins get zeroed inputs";
  ProcessBlock(*own, silent);
  EXPECT_EQ(ProbeOf(*own).nullInputBlocks, 1) << "our own plug-ins get a null input array";
}

TEST(VstBlockProcessing, ABusyInstanceLockGivesSilenceWithoutCallingThePlugIn) {
  VstHost host("Vendor", "Product");
  auto instance = OpenInstance(host, GAIN_DLL);
  ASSERT_NE(instance, nullptr);
  FakeEngine engine;
  engine.block = 32;
  instance->Configure(&engine, kFloat32, 0, 0);
  TestBlock input(2, 32);
  ProcessBlock(*instance, input.block);
  TestPluginProbe& probe = ProbeOf(*instance);
  const int processed = probe.processCalls;
  std::thread holder([&] {
    HostedDeviceLock hold(*instance);
    ProcessBlock(*instance, input.block);  // this thread may enter again
    std::thread([&] { ProcessBlock(*instance, input.block); }).join();
  });
  holder.join();
  EXPECT_EQ(probe.processCalls, processed + 1);
  for (float sample : OutputsOf(*instance, 32)) ASSERT_EQ(sample, 0.0f);
}

TEST(VstBlockProcessing, ChangedLatencyIsPickedUpWhenThePinsChangeIsDelivered) {
  VstHost host("Vendor", "Product");
  auto instance = OpenInstance(host, LATENCY_DLL);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->GetLatency(), 64);
  int latencyReports = 0;
  SignalCallback latency(&latencyReports, [](void* owner) { ++*static_cast<int*>(owner); });
  latency.SetPriority(Signal::kImmediate);
  latency.ConnectTo(instance->LatencyChanged);
  FakeEngine engine;
  engine.block = 64;
  instance->Configure(&engine, kFloat32, 0, 0);
  TestBlock input(2, 64);
  for (int i = 0; i < 3; ++i) ProcessBlock(*instance, input.block);
  SignalQueue::DeliverPending();
  EXPECT_EQ(instance->GetLatency(), 128);
  EXPECT_EQ(latencyReports, 1);
  EXPECT_TRUE(instance->Module()->IsResumed());
  EXPECT_TRUE(instance->Module()->MarkPinsChanged()) << "the next report is passed on again";
}

TEST(VstBlockProcessing, NotesGoInAndTheSynthsMidiComesBack) {
  VstHost host("Vendor", "Product");
  auto synth = OpenInstance(host, MIDI_DLL);
  ASSERT_NE(synth, nullptr);
  FakeEngine engine;
  engine.block = 64;
  engine.blockStart = 1000;
  synth->Configure(&engine, kFloat32, 0, 0);
  VstMidiEvent notes[2] = {{kVstMidiType, 32, 7, 0, 0, 0, {char(0x91), 60, 90, 0}, 0, 0, 0, 0},
                           {kVstMidiType, 32, 9, 0, 0, 0, {char(0x91), 64, 90, 0}, 0, 0, 0, 0}};
  HostedEventList& list = synth->Events();
  list.numEvents = 2;
  list.events[0] = reinterpret_cast<VstEvent*>(&notes[0]);
  list.events[1] = reinterpret_cast<VstEvent*>(&notes[1]);
  TestBlock silence(0, 64);
  ProcessBlock(*synth, silence.block);
  EXPECT_EQ(ProbeOf(*synth).notesReceived, 2);
  EXPECT_EQ(OutputsOf(*synth, 64)[0], 2.0f);
  OutputEvent event;
  ASSERT_TRUE(synth->PopOutputEvent(event));
  EXPECT_EQ(event.time, 1007);
  EXPECT_EQ(event.data1, 72);
  ASSERT_TRUE(synth->PopOutputEvent(event));
  EXPECT_EQ(event.time, 1009);
  EXPECT_EQ(event.data1, 76);
  EXPECT_FALSE(synth->PopOutputEvent(event));
}

TEST(VstBlockProcessing, StoppingProcessingAsksThePortForResets) {
  VstHost host("Vendor", "Product");
  auto instance = OpenInstance(host, GAIN_DLL);
  ASSERT_NE(instance, nullptr);
  instance->SetProcessing(true);
  instance->controllersResetRequest = true;
  instance->SetProcessing(false);
  EXPECT_TRUE(instance->notesOffRequest);
  EXPECT_TRUE(instance->soundOffRequest);
  EXPECT_FALSE(instance->controllersResetRequest);
}

TEST(VstInstanceFailure, APlugInThatThrowsIsFailedForGoodAndSilent) {
  VstHost host("Vendor", "Product");
  auto instance = OpenInstance(host, THROWS_DLL);
  ASSERT_NE(instance, nullptr);
  int failures = 0;
  SignalCallback failed(&failures, [](void* owner) { ++*static_cast<int*>(owner); });
  failed.SetPriority(Signal::kImmediate);
  failed.ConnectTo(instance->Failed);
  FakeEngine engine;
  engine.block = 32;
  instance->Configure(&engine, kFloat32, 0, 0);
  instance->SetParameter(0, 1.0f);
  TestBlock input(2, 32);
  ProcessBlock(*instance, input.block);
  EXPECT_NE(OutputsOf(*instance, 32)[0], 0.0f);
  ProcessBlock(*instance, input.block);  // throws
  EXPECT_TRUE(instance->IsFailed());
  DeferredSignal::EmitRaised();  // the GUI thread's idle step
  EXPECT_EQ(failures, 1);
  for (float sample : OutputsOf(*instance, 32)) ASSERT_EQ(sample, 0.0f);
  ProcessBlock(*instance, input.block);
  for (float sample : OutputsOf(*instance, 32)) ASSERT_EQ(sample, 0.0f);
  DeferredSignal::EmitRaised();
  EXPECT_EQ(failures, 1) << "a failed device does not call the plug-in again";

  EXPECT_EQ(instance->GetParameter(0), 0.0f);
  std::wstring name = L"kept";
  instance->GetParameterName(0, name);
  EXPECT_EQ(name, L"kept");
  EXPECT_EQ(instance->GetVendorName(), L"Tester") << "the cached name stays";
  EXPECT_EQ(instance->GetProgramNameAt(0), L"First");
  PluginState state;
  std::int64_t size = 7;
  EXPECT_FALSE(instance->GetProgramState(state, size, 1 << 20));
  EXPECT_EQ(size, 0);
  EXPECT_FALSE(instance->RequestState(state));
}

TEST(VstPluginState, ALargeChunkSurvivesCaptureStorageAndApply) {
  VstHost host("Vendor", "Product");
  auto source = OpenInstance(host, LARGE_CHUNK_DLL);
  auto target = OpenInstance(host, LARGE_CHUNK_DLL);
  ASSERT_TRUE(source && target);
  source->SetParameter(1, 0.625f);
  PluginState state;
  std::int64_t size = 0;
  EXPECT_FALSE(source->GetProgramState(state, size, 0));
  EXPECT_EQ(size, kLargeChunkBytes) << "a capacity of 0 probes the size";
  ASSERT_TRUE(source->GetProgramState(state, size, size));
  const std::vector<std::uint8_t> blob = state.Serialize();
  PluginState parsed;
  parsed.Parse(blob.data(), blob.size(), L"Large");
  ASSERT_TRUE(parsed.IsUsable());
  ASSERT_EQ(parsed.ChunkSize(), kLargeChunkBytes);
  ASSERT_TRUE(target->RequestState(parsed));
  target->ApplyPendingChanges();
  EXPECT_EQ(ProbeOf(*target).lastChunkSize, kLargeChunkBytes);
  EXPECT_EQ(target->GetParameter(1), 0.625f);
}

}  // namespace
