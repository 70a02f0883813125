#pragma once
// The program's sources of the engine's device set: MIDI ports on the
// system's multimedia driver, audio devices from the audio manager's ASIO
// list first and its MME list second, and failure messages handed to the
// application's message queue.

#include <functional>
#include <string>

#include "engine/devices/engine_device_sources.h"

class SystemDeviceSources final : public EngineDeviceSources {
 public:
  using MessageSink = std::function<void(const std::wstring& message)>;

  explicit SystemDeviceSources(MessageSink sink) : sink_(std::move(sink)) {}

  std::unique_ptr<MmeMidiPort> MakeMidiPort(std::int32_t direction, const std::wstring& name) override;
  std::unique_ptr<AudioDevice> MakeAudioDevice(const std::wstring& name) override;
  void ReportFailure(const std::wstring& message) override;

 private:
  MessageSink sink_;
};
