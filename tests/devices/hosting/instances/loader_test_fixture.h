#pragma once
// A process's plug-in side for tests of the instance loader: a VST host,
// the instance library, recording services with a clock the test steers,
// and the loader over a project built with the model's copy fixtures. The
// test thread plays the GUI thread: it delivers the queued signals while
// the loader works.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/instances/instance_loader.h"
#include "devices/hosting/vst_host.h"
#include "core/text/utf8.h"
#include "tests/devices/hosting/vst/plugins/test_plugin_probe.h"
#include "tests/model/copying/copy_fixtures.h"
#include "tests/support/wait_until.h"

namespace tarvik_test {

class LoaderTestWindow : public LoadProgressWindow {
 public:
  explicit LoaderTestWindow(std::atomic<int>& shows) : shows_(shows) {}
  bool IsVisible() const override { return visible_; }
  bool Show() override {
    visible_ = true;
    ++shows_;
    return true;
  }
  bool Hide() override {
    visible_ = false;
    return true;
  }

 private:
  std::atomic<int>& shows_;
  bool visible_ = false;
};

class LoaderTestServices : public InstanceLoaderServices {
 public:
  // Each reading of the clock advances it by `clockStep`.
  std::atomic<std::uint32_t> now{1000};
  std::atomic<std::uint32_t> clockStep{0};
  std::atomic<int> wakes{0};
  std::atomic<int> dialogShows{0};
  // The library's instance count at each release.
  std::vector<std::size_t> instancesAtRelease;
  std::vector<std::wstring> messages;
  Signal tick;

  // While set, each hand-over waits in its wake-up until a delivery of the
  // queue that began after it arrived there has ended (PumpUntilIdle lets
  // it go), so that one delivery runs at most one hand-over.
  std::atomic<bool> gateHandOvers{false};

  // Run at every reading of the clock and every wake-up, when set.
  std::function<void()> onClockRead;
  std::function<void()> onWake;

  std::uint32_t Milliseconds() override {
    if (onClockRead) onClockRead();
    return now.fetch_add(clockStep);
  }
  void WakeGuiThread() override {
    ++wakes;
    if (onWake) onWake();
    if (!gateHandOvers) return;
    // The hand-over was posted before it arrives here.
    const int ticket = ++gateArrivals_;
    WaitUntil([&] { return gateReleased_ >= ticket || !gateHandOvers; }, 20000, [] { SleepMilliseconds(0); });
  }
  int GateArrivals() const { return gateArrivals_; }
  // Lets the hand-overs go that had arrived when `arrivals` was read.
  void ReleaseHandOvers(int arrivals) {
    if (arrivals > gateReleased_) gateReleased_ = arrivals;
  }
  void ForgetPort(LockToken&, HostedDevice&) override {
    instancesAtRelease.push_back(InstanceLibrary::Current()->Instances().size());
  }
  void QueueMessage(const std::wstring& text, std::int32_t) override { messages.push_back(text); }
  // The plug-in load gate's answer, every file allowed unless a test sets it.
  std::function<bool(const std::wstring& path, std::int32_t uniqueId)> mayLoad;
  bool MayLoadPlugin(const std::wstring& path, std::int32_t uniqueId) override {
    return !mayLoad || mayLoad(path, uniqueId);
  }
  Signal* TickSignal() override { return &tick; }
  // How often the loader had an instance's editor shown.
  std::atomic<int> editorShows{0};
  void ShowEditor(LockToken&, Track&, HostedDevice&, bool show) override {
    if (show) ++editorShows;
  }
  // Makes the loading dialog; a recording stand-in unless a test sets it.
  std::function<std::unique_ptr<LoadProgressWindow>(InstanceLoader&)> makeDialog;
  std::unique_ptr<LoadProgressWindow> CreateLoadDialog(InstanceLoader& loader) override {
    if (makeDialog) return makeDialog(loader);
    return std::make_unique<LoaderTestWindow>(dialogShows);
  }

 private:
  std::atomic<int> gateArrivals_{0};
  std::atomic<int> gateReleased_{0};
};

class InstanceLoaderTest : public TwoProjectsTest {
 protected:
  InstanceLoaderTest() {
    arrangement = AddArrangement(*a);
    definition = AddDefinition(*a, L"Gain");
  }
  ~InstanceLoaderTest() override {
    if (!token.IsHeld()) token.AcquireExclusive();
    token.Release();
    loader.ClearForExit();
    PumpUntilIdle();
    token.AcquireExclusive();
  }

  // The unique id of a test plug-in of that kind.
  static std::int32_t TestPluginId(TestPluginKind kind) {
    return VstFourCharCode('T', 's', 't', static_cast<char>('0' + kind));
  }
  DeviceMap* AddPluginMap(const char* path, std::int32_t key, TestPluginKind kind = kTestGain,
                          const std::wstring& name = L"Gain") {
    DeviceMap* map = AddMap(*a, name, definition);
    map->SetPluginFile(token, FromUtf8(path), TestPluginId(kind), key);
    return map;
  }
  // Sets the loader to the arrangement and lets the pass run to its end,
  // with the test thread as the GUI thread.
  void LoadArrangement() {
    loader.SetArrangement(token, arrangement);
    token.Release();
    EXPECT_TRUE(PumpUntilIdle());
    token.AcquireExclusive();
  }
  // Delivers the queued signals until the loader is idle and has told its
  // listeners so (the idle event comes after that); `afterDelivery` runs
  // after every delivery, before the gated hand-overs that delivery ran are
  // let go.
  bool PumpUntilIdle(const std::function<void()>& afterDelivery = {}) {
    return WaitUntil(
        [&] {
          const int arrived = services.GateArrivals();
          SignalQueue::DeliverPending();
          if (afterDelivery) afterDelivery();
          services.ReleaseHandOvers(arrived);
          return !loader.IsBusy() && loader.IdleEvent().Wait(0);
        },
        20000);
  }
  HostedDevice* InstanceOf(const Track& track) { return loader.FindInstance(token, track); }

  VstHost host{"Tester", "Tarvik"};
  InstanceLibrary library;
  LoaderTestServices services;
  InstanceLoader loader{services};
  Arrangement* arrangement = nullptr;
  DeviceDefinition* definition = nullptr;
};

}  // namespace tarvik_test
