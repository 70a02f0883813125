#pragma once
// The base of every control surface the manager builds: the interfaces it
// was built for, its channel offset within its bank, and whether it has
// output waiting. Update runs on the GUI thread every 25 ms; ReceiveMidi and
// SendOutput run on the engine's MIDI input thread.

#include <atomic>
#include <cstdint>
#include <string>

#include "core/project_lock.h"
#include "devices/surfaces/surface_settings.h"

class SurfaceMidiOutput;

class ControlSurface {
 public:
  explicit ControlSurface(const SurfaceSettings& settings);
  virtual ~ControlSurface();
  ControlSurface(const ControlSurface&) = delete;
  ControlSurface& operator=(const ControlSurface&) = delete;

  // Called with the project lock held exclusively; nothing here.
  virtual void AssignChannelNumbers(LockToken& token);
  virtual void Update() = 0;
  // Whether the surface took the message (the engine then ignores it).
  virtual bool ReceiveMidi(const std::uint8_t* data, std::uint32_t length) = 0;
  virtual void SendOutput(SurfaceMidiOutput& port) = 0;
  // Before the output port closes; nothing here.
  virtual void OnOutputClosing(SurfaceMidiOutput& port);

  const std::wstring& InputInterface() const noexcept { return input_; }
  const std::wstring& OutputInterface() const noexcept { return output_; }
  std::int32_t ChannelOffset() const noexcept { return channelOffset_; }
  bool IsMainUnit() const noexcept { return channelOffset_ == 0; }
  bool OutputPending() const noexcept { return outputPending_.load(std::memory_order_acquire); }

 protected:
  // Set after the output state it announces; cleared by the sender first.
  void SetOutputPending() noexcept { outputPending_.store(true, std::memory_order_release); }
  void ClearOutputPending() noexcept { outputPending_.store(false, std::memory_order_release); }

 private:
  const std::wstring input_;
  const std::wstring output_;
  const std::int32_t channelOffset_;
  std::atomic<bool> outputPending_{false};
};
