// What the audio side asks of the host: a plug-in's callbacks from its
// processing and a ReWire device's transport request. On the audio thread
// they take no lock and allocate nothing (bench/lock_counter,
// bench/allocation_counter); what they announce reaches the GUI thread at
// its idle step.
#include <gtest/gtest.h>

#include <thread>

#include "bench/allocation_counter.h"
#include "bench/lock_counter.h"
#include "core/signals/signal_queue.h"
#include "devices/hosting/instances/instance_library.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"

namespace {

struct ThreadCounts {
  std::int64_t locks = 0;
  std::int64_t allocations = 0;
};

// Runs `calls` on a thread of its own, as the device thread runs a cycle,
// counting the locks it takes and the program's allocations meanwhile.
template <class Calls>
ThreadCounts RunAsAudioThread(Calls calls) {
  ThreadCounts counts;
  std::thread audio([&] {
    const std::int64_t locks = ThreadLockCount();
    const std::int64_t allocations = AllocationCount();
    calls();
    counts.locks = ThreadLockCount() - locks;
    counts.allocations = AllocationCount() - allocations;
  });
  audio.join();
  return counts;
}

void ExpectNoLockNorAllocation(const ThreadCounts& counts) {
  if (LocksCounted()) EXPECT_EQ(counts.locks, 0);
  if (AllocationsCounted()) EXPECT_EQ(counts.allocations, 0);
}

void Count(void* counter) { ++*static_cast<int*>(counter); }

TEST(AudioSideHostCalls, PinsAndDisplayReportsTakeNoLockAndReachTheGuiThread) {
  VstHost host("Vendor", "Product");
  auto instance = OpenInstance(host, GAIN_DLL);
  ASSERT_NE(instance, nullptr);
  AEffect* effect = instance->Module()->Effect();
  int pinReports = 0;
  int displayReports = 0;
  SignalCallback pinsSeen(&pinReports, &Count);
  SignalCallback displaySeen(&displayReports, &Count);
  pinsSeen.ConnectTo(instance->Module()->IoChanged);
  displaySeen.ConnectTo(instance->DisplayChanged);
  SignalQueue::DeliverPending();

  const ThreadCounts counts = RunAsAudioThread([&] {
    for (int block = 0; block < 2; ++block) {
      VstHostCallback(effect, audioMasterIOChanged, 0, 0, nullptr, 0.0f);
      VstHostCallback(effect, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
    }
  });
  ExpectNoLockNorAllocation(counts);
  EXPECT_EQ(pinReports + displayReports, 0);
  SignalQueue::DeliverPending();
  EXPECT_EQ(pinReports, 1);
  EXPECT_EQ(displayReports, 1);
}

TEST(AudioSideHostCalls, ATransportRequestTakesNoLockAndReachesTheGuiThread) {
  using namespace transport_request;
  InstanceLibrary library;
  int requests = 0;
  SignalCallback requested(&requests, &Count);
  requested.ConnectTo(library.TransportRequested);
  SignalQueue::DeliverPending();
  TransportRequest play;
  play.bits = kPlay | kReposition;
  play.position = 8.0;

  const ThreadCounts counts = RunAsAudioThread([&] {
    library.PostTransportRequest(play);
    library.RetryTransportRequest();
  });
  ExpectNoLockNorAllocation(counts);
  SignalQueue::DeliverPending();
  EXPECT_EQ(requests, 1);
  const TransportRequest taken = library.TakeTransportRequest();
  EXPECT_EQ(taken.bits, kPlay | kReposition);
  EXPECT_EQ(taken.position, 8.0);
}

// A plug-in asks for the time in its process call and its editor asks on
// the GUI thread: each gets a record of its own, so the editor's answer
// never overwrites what the process call is reading.
TEST(AudioSideHostCalls, TheProcessCallAndTheEditorGetTimeRecordsOfTheirOwn) {
  VstHost host("Vendor", "Product");
  FakeEngine engine;
  auto instance = OpenInstance(host, GAIN_DLL);
  ASSERT_NE(instance, nullptr);
  instance->Configure(&engine, kFloat32, 0, 0);
  TestBlock block(2, engine.block);
  ProcessBlock(*instance, block.block);
  const auto* processRecord = static_cast<const VstTimeInfo*>(ProbeOf(*instance).processTimeInfo);
  ASSERT_NE(processRecord, nullptr);
  EXPECT_EQ(processRecord->samplePos, 0.0);

  engine.blockStart = 4096;
  const auto* editorRecord = reinterpret_cast<const VstTimeInfo*>(
      VstHostCallback(instance->Module()->Effect(), audioMasterGetTime, 0, kVstTempoValid, nullptr, 0.0f));
  ASSERT_NE(editorRecord, nullptr);
  EXPECT_NE(editorRecord, processRecord);
  EXPECT_EQ(editorRecord->samplePos, 4096.0);
  EXPECT_EQ(processRecord->samplePos, 0.0);
  ProcessBlock(*instance, block.block);
  EXPECT_EQ(ProbeOf(*instance).processTimeInfo, processRecord) << "the next block asks in the same record";
  EXPECT_EQ(processRecord->samplePos, 4096.0);
  instance->Configure(nullptr, kFloat32, 0, 0);
}

}  // namespace
