#pragma once
// A wave-out device with two alternating buffers and its own output thread,
// which runs the engine's audio cycle once per buffer.

#include <atomic>

#include "core/platform/waitable_event.h"
#include "core/threads/callback_thread.h"
#include "devices/audio/mme_device.h"

constexpr std::int32_t kMmeOutputBuffers = 2;

class MmeOutputDevice final : public MmeDevice {
 public:
  MmeOutputDevice(WaveDriver& driver, std::uint32_t deviceNumber, std::wstring displayName, std::wstring plainName,
                  AudioStatusReport* report = nullptr);
  ~MmeOutputDevice() override;

  bool Open(const AudioCycle& cycle) override;
  bool Start() override;
  void Close() override;
  bool ReadInput(const AudioBlock&) override { return false; }
  bool SkipInput() override { return true; }
  void WriteOutput(const AudioBlock& block) override;
  bool SetClockSource(std::int32_t) override { return false; }
  void SetBufferSize(std::int32_t frames) override;

  // Cycles run and buffers the thread found already played (it was late to
  // hand them over) since Open; for tests and the report's readers.
  std::int64_t CyclesRun() const noexcept { return cyclesRun_.load(std::memory_order_relaxed); }
  std::int64_t LateBuffers() const noexcept { return lateBuffers_.load(std::memory_order_relaxed); }

 private:
  static void RunOutputThread(void* device, Thread& thread);
  void RunOutput(Thread& thread) noexcept;
  void Requeue() noexcept;
  // Runs the cycle into the current buffer, queues it and flips.
  void RunCycle() noexcept;
  void MarkLate() noexcept;

  WaitableEvent done_{WaitableEvent::ResetMode::Auto};
  CallbackThread thread_;
  std::atomic<std::int64_t> cyclesRun_{0};
  std::atomic<std::int64_t> lateBuffers_{0};
};
