#pragma once
// What the program's transport controller uses of the program around it:
// the playback engine, the heartbeat, the metronome settings, the object
// clipboard, the instance loader, a record for a running bounce, the GUI
// thread's message pump and the message queue for failures.

#include <functional>
#include <string>

#include "core/progress_task.h"
#include "engine/transport/transport_host.h"

class InstanceLoader;

class ProgramTransportHost final : public TransportHost {
 public:
  using MessagePump = std::function<bool(std::uint32_t milliseconds)>;
  using ErrorSink = std::function<void(const std::wstring&)>;

  struct Parts {
    PlaybackEngine* engine = nullptr;
    Signal* tick = nullptr;
    const MetronomeSettings* metronome = nullptr;
    ObjectClipboard* clipboard = nullptr;
    InstanceLoader* loader = nullptr;
    MessagePump pump;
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
  ProgressTask& BounceTask() override { return bounceTask_; }
  bool PumpMessages(std::uint32_t milliseconds) override { return parts_.pump ? parts_.pump(milliseconds) : false; }
  void ShowError(const std::wstring& text) override {
    if (parts_.errors) parts_.errors(text);
  }

 private:
  Parts parts_;
  ProgressTask bounceTask_;
};
