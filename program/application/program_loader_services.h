#pragma once
// What the application gives the instance loader and the render core of
// the hosted plug-ins: the engine's format, the wake-up of the GUI thread,
// the message queue and the heartbeat; and the render core's view of the
// loaded instances.

#include <functional>
#include <memory>
#include <string>

#include "core/signals/signal.h"
#include "devices/hosting/instances/loader_services.h"
#include "devices/hosting/instances/plugin_load_gate.h"
#include "engine/playback/routing/routing_instances.h"

class InstanceLibrary;
class InstanceLoader;
class PlaybackEngine;

class ProgramLoaderServices final : public InstanceLoaderServices {
 public:
  using MessageSink = std::function<void(const std::wstring&, bool error)>;
  using Wake = std::function<void()>;

  ProgramLoaderServices(MessageSink sink, Wake wake, Signal* tick) : sink_(std::move(sink)), wake_(std::move(wake)), tick_(tick) {}

  // Set once the engine exists.
  void SetEngine(PlaybackEngine* engine) noexcept { engine_ = engine; }

  LoaderEngineStatus EngineStatus() override;
  // The render core lets go of the instance's port: pending note-offs, the
  // auditioned note and the live MIDI input routes.
  void ForgetPort(LockToken& token, HostedDevice& instance) override;
  void WakeGuiThread() override {
    if (wake_) wake_();
  }
  void QueueMessage(const std::wstring& text, std::int32_t kind) override {
    if (sink_) sink_(text, kind != 0);
  }
  Signal* TickSignal() override { return tick_; }
  // Network shares and relative paths are refused. With the gate set, a
  // scanned file with its stored id loads, and another local file only
  // after the user's yes (asked after the loader's pass, once no modal
  // dialog or menu runs); without it every
  // full local path loads.
  bool MayLoadPlugin(const std::wstring& path, std::int32_t uniqueId) override;
  struct PluginGate {
    std::function<const ScannedPlugins&()> scanned;
    PluginLoadPermissions::Question ask;
    // Has the loader try the held-back loads again.
    std::function<void()> retry;
    // False while a modal dialog or a menu runs: the questions then wait
    // for a tick when it is closed.
    std::function<bool()> mayAskNow;
  };
  void SetPluginGate(PluginGate gate) { gate_ = std::move(gate); }
  // The bank's program presets: one per program of the instance, under its
  // names; those past its last program go.
  void UpdateBankPrograms(LockToken& token, HostedDevice& instance, Preset& bank) override;
  // The editor windows of the instances, as the program makes them.
  using EditorSwitch = std::function<void(LockToken& token, Track& track, HostedDevice& instance, bool show)>;
  using EditorRemoval = std::function<void(HostedDevice& instance)>;
  void SetEditorWindows(EditorSwitch show, EditorRemoval destroy) {
    showEditor_ = std::move(show);
    destroyEditor_ = std::move(destroy);
  }
  void ShowEditor(LockToken& token, Track& track, HostedDevice& instance, bool show) override {
    if (showEditor_) showEditor_(token, track, instance, show);
  }
  void DestroyEditorWindow(HostedDevice& instance) override {
    if (destroyEditor_) destroyEditor_(instance);
  }
  // The "Loading ..." window of the program (none in the host tree).
  std::unique_ptr<LoadProgressWindow> CreateLoadDialog(InstanceLoader& loader) override;

 private:
  MessageSink sink_;
  Wake wake_;
  Signal* tick_;
  PlaybackEngine* engine_ = nullptr;
  EditorSwitch showEditor_;
  EditorRemoval destroyEditor_;
  PluginGate gate_;
  PluginLoadPermissions permissions_;
  void AskQueuedQuestions();
  SignalCallback questions_{this, [](void* self) { static_cast<ProgramLoaderServices*>(self)->AskQueuedQuestions(); }};
};

// Installs itself on the engine's render core, whose routing then hears
// every load and release of the loader; the engine is destroyed first, and
// takes its side of the connection with it.
class ProgramRoutingInstances final : public RoutingInstances {
 public:
  ProgramRoutingInstances(InstanceLoader& loader, InstanceLibrary& library, PlaybackEngine& engine);

  HostedDevice* FindInstance(LockToken& token, const Track& track) override;
  void ForEachInstance(const std::function<void(HostedDevice&)>& visit) override;
  // The chase asked an instance for a program or state: the loader applies it.
  void PostStateRequest() override;

 private:
  InstanceLoader& loader_;
  InstanceLibrary& library_;
};
