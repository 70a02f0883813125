// A thread that posts random transport commands against a playing engine
// thread, while another asks for the engine's status: nothing deadlocks
// and every status request comes back. Run it under tools/tsan-test for
// the data races; TARVIK_STRESS_SECONDS sets its length (2 s unless set).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/playback/playback_engine.h"
#include "tests/engine/playback/engine_test_rig.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/wait_until.h"

using namespace tarvik_test;

namespace {

// Drives a PlaybackEngine from outside its own thread, to show that posts and status requests keep
// returning whatever that thread is doing. The random test has one thread posting commands and
// another calling GetStatus until a deadline taken from the environment, then waits for the queue
// to drain. The second test holds the engine thread inside PauseInput through two atomic flags and
// posts meanwhile. Both release the fixture's project token before starting the engine and take it
// back after stopping it.
double StressSeconds() {
  const char* text = std::getenv("TARVIK_STRESS_SECONDS");
  // Text that is no number gives 0 from atof, so "abc", "0" and "-3" all end at the default of 2
  // seconds, just like an unset variable.
  const double seconds = text != nullptr ? std::atof(text) : 0.0;
  return seconds > 0.0 ? seconds : 2.0;
}

class TransportStressTest : public ArrangementTest {};

TEST_F(TransportStressTest, RandomTransportCommandsAgainstAPlayingEngine) {
  auto* other = new Arrangement(token);
  other->AttachChild(token, *project, nullptr);
  token.Release();  // the engine thread takes the project lock itself

  RigDeviceControl devices;
  RigPlayerFactory players;
  PlaybackEngine engine;
  engine.Core().preferences.multiprocessing = false;
  engine.Core().SetPlayerFactory(&players);
  engine.SetDeviceControl(&devices);
  ASSERT_TRUE(engine.Start());
  engine.PostPlay(arrangement, 0, nullptr, false, 0);

  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(StressSeconds());
  std::atomic<bool> done{false};
  std::atomic<long> statusAnswers{0};
  std::atomic<long> slowestStatusUs{0};
  std::thread status([&] {
    while (!done) {
      const auto asked = std::chrono::steady_clock::now();
      EngineStatus block;
      engine.GetStatus(block);
      const long us = long(
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - asked).count());
      long seen = slowestStatusUs.load();
      // Keeps the maximum: with 120 stored, an answer of 300 us is swapped in and one of 80 never
      // enters the loop. A failed exchange reloads `seen`, so the comparison is made afresh.
      while (us > seen && !slowestStatusUs.compare_exchange_weak(seen, us)) {
      }
      ++statusAnswers;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  long posts = 0;
  // The fixed seed repeats the same stream of numbers in each run, but how much of it is used
  // depends on timing.
  std::mt19937 random(12345);
  while (std::chrono::steady_clock::now() < until) {
    Arrangement* object = random() % 2 != 0 ? arrangement : other;
    switch (random() % 8) {
      case 0:
      case 1:
        // The cast comes before the subtraction because the remainder is unsigned: 100 - 600 has
        // to give -500, not wrap. The last argument thus runs from -600 to 599.
        engine.PostPlay(object, std::int64_t(random() % 100000), nullptr, random() % 2 != 0,
                        std::int32_t(random() % 1200) - 600);
        break;
      case 2:
        engine.PostStop();
        break;
      case 3:
        engine.PostPlayCurrent();
        break;
      case 4:
        engine.PostPlayedObject(random() % 4 != 0 ? object : nullptr);
        break;
      case 5:
        engine.PostRecordTarget(random() % 2 != 0 ? object : nullptr);
        break;
      case 6:
        engine.PostMetronomeObject(object);
        break;
      default:
        engine.PostMixerLevels();
        break;
    }
    ++posts;
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
  }
  // The engine is still taking commands: a last stop empties its queue.
  engine.PostStop();
  EXPECT_TRUE(WaitUntil(
      [&] {
        std::lock_guard<std::mutex> hold(engine.CommandLock());
        return engine.Queue().QueuedCount() == 0;
      },
      10000));
  // Set only after the drain, so status requests compete with the posts to the end. The join comes
  // before Stop, so no GetStatus overlaps the shutdown.
  done = true;
  status.join();
  engine.Stop();
  EXPECT_GT(statusAnswers.load(), 0);
  RecordProperty("posts", int(posts));
  RecordProperty("slowest_status_us", int(slowestStatusUs.load()));
  std::printf("[stress] %ld posts, %ld status answers, slowest %ld us\n", posts, statusAnswers.load(),
              slowestStatusUs.load());
  token.AcquireExclusive();
}

// The device control's pause waits until the test lets it go: the engine
// thread is stuck in a device reopen.
class StuckPauseControl final : public EngineDeviceControl {
 public:
  std::span<AudioDevice* const> AudioDevices() const noexcept override { return {}; }
  void CloseAll() override {}
  void AssignSettings(const InterfaceSettings&) override {}
  bool MayOpen() const override { return false; }
  void Open() override {}
  std::int32_t ConfiguredSampleRate() const override { return 48000; }
  void ReportMessage(const std::wstring&) override {}
  std::span<MidiPortQueue* const> PortQueues() const noexcept override { return {}; }
  void DropUnreadInput() noexcept override {}
  // Reports through `paused` that the calling thread has arrived, then spins until the test sets
  // `release`.
  bool PauseInput() override {
    paused = true;
    while (!release) std::this_thread::yield();
    return true;
  }
  void ResumeInput() override {}
  void SetInputFast(bool) noexcept override {}
  void SetInputCapture(bool) noexcept override {}
  std::atomic<bool> paused{false}, release{false};
};

TEST_F(TransportStressTest, PostingNeverWaitsForABusyEngineThread) {
  token.Release();
  // Declared before the engine and so destroyed after it, since the engine is given its address.
  StuckPauseControl devices;
  PlaybackEngine engine;
  engine.SetDeviceControl(&devices);
  ASSERT_TRUE(engine.Start());
  engine.PostReopenDevices(InterfaceSettings());
  ASSERT_TRUE(WaitUntil([&] { return devices.paused.load(); }));
  // Every post returns while the engine thread is still stuck.
  engine.PostStop();
  engine.PostPlay(arrangement, 0, nullptr, false, 0);
  engine.PostPlayCurrent();
  engine.PostPlayedObject(arrangement);
  engine.PostSettings(EnginePreferences(), MetronomeSettings());
  engine.PostRecordTarget(nullptr);
  EngineStatus status;
  engine.GetStatus(status);
  // Nothing has set the flag yet, so arriving here shows that the calls above returned without the
  // engine thread's help. A post that blocked would hang the test rather than fail this line.
  EXPECT_FALSE(devices.release.load());
  // Must precede Stop: the engine thread cannot leave PauseInput, and so cannot end, while the
  // flag is false.
  devices.release = true;
  engine.Stop();
  token.AcquireExclusive();
}

}  // namespace
