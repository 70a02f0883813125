#pragma once
// The program around a transport controller in its tests: a hand-driven
// engine (tests/engine/playback/engine_test_rig.h), the test clock, the
// metronome settings, a clipboard, a loader that is never busy, and a
// bounce view whose message pump the test scripts.

#include <functional>
#include <string>
#include <vector>

#include "core/progress_task.h"
#include "engine/settings/metronome_settings.h"
#include "engine/transport/transport_host.h"
#include "engine/transport/transport_view.h"
#include "model/copying/object_clipboard.h"
#include "tests/engine/playback/engine_test_rig.h"
#include "tests/support/wait_until.h"

namespace tarvik_test {

class TransportTestHost final : public TransportHost {
 public:
  PlaybackEngine& Engine() override { return rig.engine; }
  Signal* TickSignal() override { return &tick; }
  std::int64_t Milliseconds() override { return gClockMs; }
  const MetronomeSettings& Metronome() override { return metronome; }
  ObjectClipboard& Clipboard() override { return clipboard; }
  bool LoaderBusy() override { return loaderBusy; }
  Signal* LoaderLoaded() override { return &loaded; }
  void LoadProjectOf(DatabaseObject*) override { ++loads; }
  void UnloadProject() override { ++unloads; }
  ProgressTask& BounceTask() override { return bounceTask ? bounceTask() : task; }
  // Each pump moves the clock on by its time; the script may cancel.
  bool PumpMessages(std::uint32_t milliseconds) override {
    ++pumps;
    gClockMs += milliseconds;
    return pump ? pump(pumps) : false;
  }
  void ShowError(const std::wstring& text) override { errors.push_back(text); }

  // Starts the engine thread for a render the test plays the part of (a
  // posted render would end at once, with nothing to bounce); false when
  // it does not run.
  bool StartEngineForRender() {
    rig.engine.SetStopWait(nullptr);
    if (!rig.engine.Start() || !WaitUntil([this] { return rig.engine.IsRunning(); })) return false;
    rig.engine.SetOfflineProgress(0.0f);
    return true;
  }

  PlaybackEngineRig rig;
  Signal tick;
  Signal loaded;
  MetronomeSettings metronome;
  ObjectClipboard clipboard;
  bool loaderBusy = false;
  int loads = 0, unloads = 0, pumps = 0;
  ProgressTask task;
  // A record of the test's own in place of `task`.
  std::function<ProgressTask&()> bounceTask;
  std::function<bool(int pump)> pump;
  std::vector<std::wstring> errors;
};

// An editor view of the object itself with a visible range.
class TransportTestView final : public TransportView {
 public:
  explicit TransportTestView(Sequence* object) : object_(object) {}
  Sequence* EditedObject() override { return object_; }
  std::int64_t FromViewTime(std::int64_t time) override { return time; }
  std::int64_t ToViewTime(std::int64_t time) override { return time; }
  int SnapGrid() override { return 0; }
  std::int64_t VisibleStart() override { return start; }
  std::int64_t VisibleLength() override { return length; }
  void SetTimeRange(std::int64_t s, std::int64_t l) override {
    start = s;
    length = l;
    ++rangeChanges;
  }
  std::int64_t start = 0, length = 4000;
  int rangeChanges = 0;

 private:
  Sequence* object_;
};

}  // namespace tarvik_test
