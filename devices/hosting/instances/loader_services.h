#pragma once
// What the playback engine and the application give the instance loader:
// the engine's current format, the render core's hold on a device's port,
// the wake-up of the GUI thread, the message queue, the heartbeat and
// clock, the loading dialog and the editor windows. The defaults do
// nothing, so tests and tools override only what they look at.

#include <cstdint>
#include <memory>
#include <string>

#include "core/platform/clock.h"
#include "core/project_lock.h"

class HostedDevice;
class Preset;
class InstanceLoader;
class Signal;
class Track;

// The part of the playback engine's status that loads use.
struct LoaderEngineStatus {
  std::int32_t sampleRate = 0;
  std::int32_t blockSize = 0;
  std::int32_t sampleFormat = 0;
};

// The loading dialog as the loader drives it (GUI thread).
class LoadProgressWindow {
 public:
  virtual ~LoadProgressWindow() = default;
  virtual bool IsVisible() const = 0;
  virtual bool Show() = 0;
  virtual bool Hide() = 0;
};

class InstanceLoaderServices {
 public:
  virtual ~InstanceLoaderServices() = default;

  virtual LoaderEngineStatus EngineStatus() { return {}; }
  // Before an instance is released (GUI thread, exclusive project lock):
  // stops the render core's players that still feed its port and makes
  // the render core forget the port.
  virtual void ForgetPort(LockToken& /*token*/, HostedDevice& /*instance*/) {}
  // Posts WM_APP to the main window so that its message loop delivers the
  // queued signals.
  virtual void WakeGuiThread() {}
  // Kind 0 information, 1 error; shown later on the GUI thread.
  virtual void QueueMessage(const std::wstring& /*text*/, std::int32_t /*kind*/) {}
  // The application's heartbeat, null when there is none.
  virtual Signal* TickSignal() { return nullptr; }
  // Milliseconds of the multimedia clock.
  virtual std::uint32_t Milliseconds() { return MillisecondTime(); }
  virtual std::unique_ptr<LoadProgressWindow> CreateLoadDialog(InstanceLoader& /*loader*/) { return nullptr; }
  // Creates, places and shows or hides the editor window of the track's
  // instance; the window's show and hide open and close the plug-in's
  // editor.
  virtual void ShowEditor(LockToken& /*token*/, Track& /*track*/, HostedDevice& /*instance*/, bool /*show*/) {}
  // Detaches the instance from its editor window and destroys the window.
  virtual void DestroyEditorWindow(HostedDevice& /*instance*/) {}
  // Whether the plug-in file a mapping names may be loaded (GUI thread):
  // the program judges it by the plug-in load gate and may ask the user.
  virtual bool MayLoadPlugin(const std::wstring& /*path*/, std::int32_t /*uniqueId*/) { return true; }
  // Lets the program presets of a bank preset follow the instance's
  // program count and names (exclusive project lock).
  virtual void UpdateBankPrograms(LockToken& /*token*/, HostedDevice& /*instance*/, Preset& /*bank*/) {}
};
