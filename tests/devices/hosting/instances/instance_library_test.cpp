#include "devices/hosting/instances/instance_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "devices/hosting/hosted_device.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"

namespace {

class InstanceLibraryTest : public ::testing::Test {
 protected:
  InstanceRequest RequestFor(const char* path, std::int32_t key = 0) {
    InstanceRequest request;
    request.path = WidePath(path);
    request.key = key;
    return request;
  }

  VstHost host{"Tester", "Tarvik"};
  InstanceLibrary library;
};

TEST_F(InstanceLibraryTest, SharedRequestsMatchByKeyAndExactPath) {
  HostedDevice* first = library.AcquireShared(RequestFor(GAIN_DLL, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(library.AcquireShared(RequestFor(GAIN_DLL, 0)), first);
  EXPECT_EQ(first->UseCount(), 2);
  EXPECT_EQ(ProbeOf(*first).entryCalls, 1);

  HostedDevice* otherKey = library.AcquireShared(RequestFor(GAIN_DLL, 1));
  ASSERT_NE(otherKey, nullptr);
  EXPECT_NE(otherKey, first);

  // The same file named in other letter case is another instance.
  InstanceRequest upper = RequestFor(GAIN_DLL, 0);
  std::wstring& path = upper.path;
  const std::size_t name = path.find_last_of(L"/\\") + 1;
  std::transform(path.begin() + std::ptrdiff_t(name), path.end(), path.begin() + std::ptrdiff_t(name),
                 [](wchar_t c) { return wchar_t(std::towupper(c)); });
  HostedDevice* caseVariant = library.AcquireShared(upper);
  EXPECT_NE(caseVariant, first);  // null where the file system tells case apart
  EXPECT_EQ(library.Instances().size(), caseVariant != nullptr ? 3u : 2u);

  EXPECT_TRUE(library.Release(first));
  EXPECT_EQ(library.Instances().size(), caseVariant != nullptr ? 3u : 2u);
  EXPECT_TRUE(library.Release(first));
  EXPECT_EQ(library.Instances().size(), caseVariant != nullptr ? 2u : 1u);
  library.Release(otherKey);
  library.Release(caseVariant);
  EXPECT_TRUE(library.Instances().empty());
}

TEST_F(InstanceLibraryTest, UnsharedInstancesAreNeverFoundAgain) {
  HostedDevice* own = library.CreateUnshared(RequestFor(GAIN_DLL, 3));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Key(), -1);
  InstanceRequest again = RequestFor(GAIN_DLL, -1);
  HostedDevice* other = library.AcquireShared(again);
  EXPECT_NE(other, own);
  EXPECT_EQ(library.CreateUnshared(RequestFor("no-such-plugin.dll")), nullptr);
  EXPECT_EQ(library.AcquireShared(RequestFor("no-such-plugin.dll")), nullptr);
  EXPECT_EQ(library.Instances().size(), 2u);
  library.Release(own);
  library.Release(other);
}

TEST_F(InstanceLibraryTest, ZeroRateAndBlockOpenAtTheDefaults) {
  HostedDevice* instance = library.AcquireShared(RequestFor(GAIN_DLL));
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->Module()->SampleRate(), 44100.0);
  EXPECT_EQ(instance->Module()->BlockSize(), 256);
  library.Release(instance);
}

// Fails an instance of the throwing plug-in by running two blocks through it.
void FailByProcessing(HostedDevice& device) {
  FakeEngine engine;
  device.Configure(&engine, kFloat32, 0, 0);
  TestBlock block(2, engine.block);
  ProcessBlock(device, block.block);
  ProcessBlock(device, block.block);
}

TEST_F(InstanceLibraryTest, FailedInstancesAreListedTenAtMost) {
  int failedSignals = 0;
  SignalCallback counter(&failedSignals, [](void* count) { ++*static_cast<int*>(count); });
  counter.SetPriority(Signal::kImmediate);
  counter.ConnectTo(library.InstanceFailed);
  std::vector<HostedDevice*> devices;
  for (int i = 0; i < 11; ++i) {
    devices.push_back(library.CreateUnshared(RequestFor(THROWS_DLL)));
    ASSERT_NE(devices.back(), nullptr);
    FailByProcessing(*devices.back());
  }
  DeferredSignal::EmitRaised();  // the GUI thread's idle step
  EXPECT_EQ(failedSignals, 11);
  HostedDevice* working = library.CreateUnshared(RequestFor(GAIN_DLL));

  std::wstring text;
  std::int32_t count = 0;
  library.ListFailedInstances(text, count);
  EXPECT_EQ(count, 11);
  std::wstring line = L"Tester - Test Effect  (";
  line += FileNamePart(WidePath(THROWS_DLL));
  line += L")\n";
  std::wstring expected;
  for (int i = 0; i < 10; ++i) expected += line;
  expected += L"...\n";
  EXPECT_EQ(text, expected);

  EXPECT_FALSE(library.Release(devices[0]));  // the last use of a failed instance
  EXPECT_EQ(library.Instances().size(), 11u);
  for (std::size_t i = 1; i < devices.size(); ++i) library.Release(devices[i]);
  EXPECT_TRUE(library.Release(working));
  EXPECT_TRUE(library.Instances().empty());
}

TEST_F(InstanceLibraryTest, ResetAllRestartsAndGivesInstrumentsAFifthOfASecond) {
  HostedDevice* synth = library.AcquireShared(RequestFor(MIDI_DLL));
  HostedDevice* effect = library.AcquireShared(RequestFor(GAIN_DLL));
  ASSERT_NE(synth, nullptr);
  ASSERT_NE(effect, nullptr);
  FakeEngine engine;  // 48000 Hz, 512 frames
  synth->Configure(&engine, kFloat32, 0, 0);
  effect->Configure(&engine, kFloat32, 0, 0);
  const int synthSwitches = ProbeOf(*synth).opcodeCalls[effMainsChanged];
  const int effectBlocks = ProbeOf(*effect).processCalls;

  library.ResetAll();
  EXPECT_EQ(ProbeOf(*synth).processCalls, 48000 / (5 * 512));
  EXPECT_EQ(ProbeOf(*synth).opcodeCalls[effMainsChanged], synthSwitches + 2);
  EXPECT_EQ(ProbeOf(*effect).processCalls, effectBlocks);  // no silence for effects

  library.RequestMidiReset();
  EXPECT_TRUE(synth->notesOffRequest.load());
  EXPECT_TRUE(synth->soundOffRequest.load());
  EXPECT_FALSE(synth->controllersResetRequest.load());
  library.Release(synth);
  library.Release(effect);
}

TEST_F(InstanceLibraryTest, TransportRequestsAccumulateUntilTaken) {
  using namespace transport_request;
  TransportRequest stop;
  stop.bits = kStop | kReposition;
  stop.position = 4.0;
  library.PostTransportRequest(stop);
  TransportRequest play;
  play.bits = kPlay | kReposition | kTempo;
  play.position = 8.5;
  play.tempo = 140.0;
  library.PostTransportRequest(play);

  const TransportRequest taken = library.TakeTransportRequest();
  EXPECT_EQ(taken.bits, kPlay | kReposition | kTempo);
  EXPECT_EQ(taken.position, 8.5);
  EXPECT_EQ(taken.tempo, 140.0);
  EXPECT_EQ(library.TakeTransportRequest().bits, 0u);
}

TEST_F(InstanceLibraryTest, WithoutAReWireHostThereAreNoReWireDevices) {
  EXPECT_EQ(library.AcquireReWire(L"Any device"), nullptr);
  EXPECT_TRUE(library.CanCloseReWire());
}

}  // namespace
