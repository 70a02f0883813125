// Plug-ins that really fault (access violations, illegal instructions, a
// division by zero, an exception of another compiler's runtime, stack
// overflows) in every kind of call: the fault fails that instance for good and silent, once,
// and the process, the thread and every other instance go on.
#include <windows.h>

#include <thread>

#include "bench/allocation_counter.h"
#include "devices/hosting/state/plugin_state.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"
#include "tests/devices/hosting/vst/loaded_library_win32.h"

namespace {

TEST(VstFaults, AFaultWhileLoadingOrOpeningRefusesThePlugIn) {
  VstHost host("Vendor", "Product");
  for (const char* path : {FAULTS_IN_ENTRY_DLL, FAULTS_IN_OPEN_DLL, OVERFLOWS_IN_OPEN_DLL}) {
    SCOPED_TRACE(path);
    VstModule module;
    const bool loaded = module.Load(host, WidePath(path), 0);
    EXPECT_FALSE(loaded && module.Open(48000.0, 512, 0, 0, 0));
    EXPECT_TRUE(module.HasFaulted());
    module.Unload();
    // Nothing more is called in it, and it is not freed: code of a faulted
    // plug-in may still be referenced.
    EXPECT_TRUE(LibraryIsLoaded(path));
  }
  auto healthy = OpenInstance(host, GAIN_DLL);
  ASSERT_NE(healthy, nullptr);
  EXPECT_FALSE(healthy->IsFailed());
}

// One call of each kind that faults, made the way the program makes it.
struct FaultCase {
  const char* what;
  const char* path;
  void (*call)(VstPluginInstance&, const AudioBlock&);
  bool audioPath;  // the call is one the audio side makes
};

void ProcessTwice(VstPluginInstance& instance, const AudioBlock& block) {
  ProcessBlock(instance, block);
  ProcessBlock(instance, block);
}

void CaptureBank(VstPluginInstance& instance, const AudioBlock&) {
  PluginState state;
  std::int64_t size = -1;
  EXPECT_FALSE(instance.GetBankState(state, size, std::int64_t(1) << 20));
  EXPECT_EQ(size, 0);
}

void SetGain(VstPluginInstance& instance, const AudioBlock&) { instance.SetParameter(0, 0.25f); }

void QueueGain(VstPluginInstance& instance, const AudioBlock&) { instance.ApplyQueuedParameter(0, 0.25f); }

void IdleWithEditor(VstPluginInstance& instance, const AudioBlock&) {
  HWND window = ::CreateWindowExW(0, L"STATIC", L"editor", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  instance.SetEditorWindow(window, false);
  ASSERT_TRUE(instance.OpenEditor());
  instance.Idle();
  instance.CloseEditor();
  instance.SetEditorWindow(nullptr, false);
  ::DestroyWindow(window);
}

const FaultCase kFaultCases[] = {
    {"division by zero in the second block", FAULTS_IN_SECOND_BLOCK_DLL, &ProcessTwice, true},
    {"foreign exception in getChunk", FAULTS_IN_GET_CHUNK_DLL, &CaptureBank, false},
    {"illegal instruction in setParameter", FAULTS_IN_SET_PARAMETER_DLL, &SetGain, false},
    {"illegal instruction in a queued parameter", FAULTS_IN_SET_PARAMETER_DLL, &QueueGain, true},
    {"access violation in editor idle", FAULTS_IN_EDITOR_IDLE_DLL, &IdleWithEditor, false},
    {"stack overflow in small frames in the second block", OVERFLOWS_IN_SECOND_BLOCK_DLL, &ProcessTwice, true},
    {"stack overflow in 4 KiB frames in the second block", OVERFLOWS_IN_SECOND_BLOCK_LARGE_DLL, &ProcessTwice, true},
    {"stack overflow in editor idle", OVERFLOWS_IN_EDITOR_IDLE_DLL, &IdleWithEditor, false},
};

TEST(VstFaults, AFaultFailsItsInstanceOnceForGoodAndTheOthersPlayOn) {
  for (const FaultCase& c : kFaultCases) {
    SCOPED_TRACE(c.what);
    VstHost host("Vendor", "Product");
    FakeEngine engine;
    engine.block = 64;
    auto faulty = OpenInstance(host, c.path);
    auto healthy = OpenInstance(host, GAIN_DLL);
    ASSERT_TRUE(faulty && healthy);
    faulty->Configure(&engine, kFloat32, 0, 0);
    healthy->Configure(&engine, kFloat32, 0, 0);
    int failures = 0;
    SignalCallback failed(&failures, [](void* owner) { ++*static_cast<int*>(owner); });
    failed.SetPriority(Signal::kImmediate);
    failed.ConnectTo(faulty->Failed);
    TestPluginProbe& probe = ProbeOf(*faulty);

    TestBlock input(2, 64);
    ProcessBlock(*faulty, input.block);
    EXPECT_NE(OutputsOf(*faulty, 64), std::vector<float>(128, 0.0f));
    const std::int64_t allocations = AllocationCount();
    c.call(*faulty, input.block);
    if (c.audioPath) {
      EXPECT_EQ(AllocationCount(), allocations) << "a fault on the audio side allocates nothing";
    }
    EXPECT_TRUE(faulty->IsFailed());
    EXPECT_TRUE(faulty->Module()->HasFaulted());
    DeferredSignal::EmitRaised();  // the GUI thread's idle step
    EXPECT_EQ(failures, 1);

    // Silent and deaf from now on, whatever is asked of it.
    const int calls = TotalCalls(probe);
    const int blocks = probe.processCalls;
    for (int i = 0; i < 3; ++i) {
      ProcessBlock(*faulty, input.block);
      EXPECT_EQ(OutputsOf(*faulty, 64), std::vector<float>(128, 0.0f));
    }
    faulty->SetParameter(1, 0.5f);
    faulty->Idle();
    faulty->UpdateProgramNames();
    EXPECT_EQ(faulty->GetParameter(0), 0.0f);
    EXPECT_EQ(TotalCalls(probe), calls);
    EXPECT_EQ(probe.processCalls, blocks);
    DeferredSignal::EmitRaised();
    EXPECT_EQ(failures, 1) << "told once";
    EXPECT_EQ(faulty->GetProductName(), L"Test Effect") << "the cached names stay";

    // The healthy one, on the same thread, plays the same block right.
    ProcessBlock(*healthy, input.block);
    EXPECT_EQ(OutputsOf(*healthy, 64), input.samples);
    EXPECT_FALSE(healthy->IsFailed());
    faulty.reset();  // unloads without calling the plug-in
  }
}

// A worker's stack is the thread's own: an overflow there, twice on the
// same thread, is caught like one on the main thread.
TEST(VstFaults, AFaultOnAWorkerThreadLeavesTheThreadRunning) {
  for (const char* path : {FAULTS_IN_SECOND_BLOCK_DLL, OVERFLOWS_IN_SECOND_BLOCK_DLL, OVERFLOWS_IN_SECOND_BLOCK_LARGE_DLL}) {
    SCOPED_TRACE(path);
    VstHost host("Vendor", "Product");
    FakeEngine engine;
    engine.block = 64;
    auto first = OpenInstance(host, path);
    auto second = OpenInstance(host, path);
    auto healthy = OpenInstance(host, GAIN_DLL);
    ASSERT_TRUE(first && second && healthy);
    for (VstPluginInstance* instance : {first.get(), second.get(), healthy.get()})
      instance->Configure(&engine, kFloat32, 0, 0);
    TestBlock input(2, 64);
    std::vector<float> after;
    bool ended = false;
    std::thread worker([&] {
      for (int i = 0; i < 4; ++i) ProcessBlock(*first, input.block);
      for (int i = 0; i < 4; ++i) ProcessBlock(*second, input.block);
      ProcessBlock(*healthy, input.block);
      after = OutputsOf(*healthy, 64);
      ended = true;
    });
    worker.join();
    EXPECT_TRUE(ended) << "the thread ran to its end";
    EXPECT_TRUE(first->IsFailed());
    EXPECT_TRUE(second->IsFailed());
    EXPECT_EQ(after, input.samples);
  }
}

}  // namespace
