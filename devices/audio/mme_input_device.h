#pragma once
// A wave-in device with four queued buffers, polled by the engine's cycle.

#include "devices/audio/mme_device.h"

constexpr std::int32_t kMmeInputBuffers = 4;

class MmeInputDevice final : public MmeDevice {
 public:
  MmeInputDevice(WaveDriver& driver, std::uint32_t deviceNumber, std::wstring displayName, std::wstring plainName,
                 AudioStatusReport* report = nullptr);
  ~MmeInputDevice() override;

  bool Open(const AudioCycle& cycle) override;
  bool Start() override;
  void Close() override;
  bool ReadInput(const AudioBlock& block) override;
  bool SkipInput() override;
  void WriteOutput(const AudioBlock&) override {}
  bool SetClockSource(std::int32_t) override { return false; }
  void SetBufferSize(std::int32_t frames) override;

  std::int32_t CurrentBuffer() const noexcept { return current_; }

 private:
  // Queues the current buffer again and moves on to the next.
  bool RequeueCurrent() noexcept;
};
