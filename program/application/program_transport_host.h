#pragma once
// What the program's transport controller uses of the program around it:
// the playback engine, the heartbeat, the metronome settings, the object
// clipboard, the instance loader, the bounce dialog (the record of a
// running bounce and the GUI thread's message pump) and the message queue
// for failures.

#include <functional>
#include <memory>
#include <string>

#include "core/progress_task.h"
#include "dialogs/app/bounce_progress.h"
#include "engine/transport/transport_host.h"

class InstanceLoader;

class ProgramTransportHost final : public TransportHost {
 public:
  // The dialog of one bounce.
  using BounceMaker = std::function<std::unique_ptr<BounceProgress>()>;
  using ErrorSink = std::function<void(const std::wstring&)>;

  struct Parts {
    PlaybackEngine* engine = nullptr;
    Signal* tick = nullptr;
    const MetronomeSettings* metronome = nullptr;
    ObjectClipboard* clipboard = nullptr;
    InstanceLoader* loader = nullptr;
    BounceMaker bounce;
    ErrorSink errors;
  };

  // The engine, metronome settings and clipboard must exist.
  explicit ProgramTransportHost(Parts parts) : parts_(std::move(parts)) {}

  PlaybackEngine& Engine() override { return *parts_.engine; }
  Signal* TickSignal() override { return parts_.tick; }
  std::int64_t Milliseconds() override;
  const MetronomeSettings& Metronome() override { return *parts_.metronome; }
  ObjectClipboard& Clipboard() override { return *parts_.clipboard; }
  bool LoaderBusy() override;
  Signal* LoaderLoaded() override;
  void LoadProjectOf(DatabaseObject* played) override;
  void UnloadProject() override;
  // A new bounce: a new dialog, or a plain record without one.
  ProgressTask& BounceTask() override;
  bool PumpMessages(std::uint32_t milliseconds) override;
  void ShowError(const std::wstring& text) override {
    if (parts_.errors) parts_.errors(text);
  }

 private:
  Parts parts_;
  std::unique_ptr<BounceProgress> bounce_;
  std::unique_ptr<ProgressTask> plainTask_;
};
