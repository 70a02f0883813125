// The driver's callbacks into the active ASIO device: the buffer switch,
// which runs the engine's cycle on the driver's thread, the rate change and
// the driver's messages.

#include <cstring>

#include "core/system/system_info.h"
#include "devices/audio/asio/asio_device.h"
#include "devices/audio/asio/asio_driver_list.h"
#include "devices/audio/asio/asio_sample_types.h"
#include "devices/audio/audio_status_report.h"

std::atomic<AsioDevice*>& AsioDevice::ActiveDeviceSlot() noexcept {
  static std::atomic<AsioDevice*> active{nullptr};
  return active;
}

AsioDevice* AsioDevice::Active() noexcept { return ActiveDeviceSlot().load(std::memory_order_acquire); }

void AsioDevice::OnBufferSwitch(std::int32_t half, AsioBool) noexcept {
  AsioDevice* device = Active();
  if (device == nullptr || half < 0 || half > 1) return;
  AsioTimeInfo& info = device->time_.timeInfo;
  const bool known = device->calls_.GetSamplePosition(info.samplePosition, info.systemTime) == kAsioOk;
  info.flags = known ? kAsioSystemTimeValid | kAsioSamplePositionValid : 0;
  if (half == device->bufferIndex_) device->bufferSkipped = true;
  device->bufferIndex_ = half;
  device->ProcessBuffer();
}

AsioTime* AsioDevice::OnBufferSwitchTimeInfo(AsioTime* time, std::int32_t half, AsioBool) noexcept {
  AsioDevice* device = Active();
  if (device == nullptr || half < 0 || half > 1) return nullptr;
  if (half == device->bufferIndex_) device->bufferSkipped = true;
  if (time != nullptr) {
    std::memcpy(&device->time_, time, sizeof(AsioTime));
  } else {
    device->time_.timeInfo.flags = 0;
  }
  device->bufferIndex_ = half;
  device->ProcessBuffer();
  return nullptr;
}

void AsioDevice::RecordGap(std::int32_t gap) noexcept {
  if (report_ == nullptr) return;
  AudioStatusCounters& c = report_->counters;
  if (c.smallestGap.load(std::memory_order_relaxed) == 0) {
    c.smallestGap.exchange(gap);
    c.largestGap.exchange(gap);
  } else if (gap < c.smallestGap.load(std::memory_order_relaxed)) {
    c.smallestGap.exchange(gap);
  } else if (gap > c.largestGap.load(std::memory_order_relaxed)) {
    c.largestGap.exchange(gap);
  }
  c.samplePositionGaps.fetch_add(1);
}

void AsioDevice::ProcessBuffer() noexcept {
  const AsioTimeInfo& info = time_.timeInfo;
  bufferTime = (info.flags & kAsioSystemTimeValid) != 0 ? info.systemTime.Value() : clock_() * 1000000;
  if ((info.flags & kAsioSamplePositionValid) != 0) {
    const std::int64_t driverPosition = info.samplePosition.Value();
    if (driverPosition != position) {
      const auto gap = std::int32_t(std::uint32_t(std::uint64_t(driverPosition - position)));
      position = driverPosition;
      bufferSkipped = true;
      RecordGap(gap);
    }
  }
  if ((info.flags & kAsioSampleRateValid) != 0 && info.sampleRate > 0.0) sampleRate = info.sampleRate;
  if (open) cycle.Run(bufferFrames);
  if (outputReady_) calls_.OutputReady(false);
  position += bufferFrames;
}

void AsioDevice::OnSampleRateDidChange(double rate) noexcept {
  AsioDevice* device = Active();
  if (device == nullptr) return;
  if (rate > 0.0) device->sampleRate = rate;
  device->list_.Trace().Line("ASIOCallbacks.sampleRateDidChange({}) -> activeDevice={}", {rate, 1});
}

void AsioDevice::ZeroOutputs(std::int32_t firstHalf, std::int32_t lastHalf) noexcept {
  if (!buffersCreated_) return;
  for (std::int32_t i = inputBuffers_; i < inputBuffers_ + outputBuffers_; ++i) {
    const std::int32_t bytes = AsioSampleBytesOf(channels_[i].sampleType);
    for (std::int32_t half = firstHalf; half <= lastHalf; ++half)
      if (bytes > 0 && buffers_[i].buffers[half] != nullptr)
        std::memset(buffers_[i].buffers[half], 0, std::size_t(bytes) * std::size_t(bufferFrames));
  }
}

std::int32_t AsioDevice::OnAsioMessage(std::int32_t selector, std::int32_t value, void*, double*) noexcept {
  AsioDevice* device = Active();
  AudioStatusReport* report = device != nullptr ? device->report_ : nullptr;
  std::int32_t result = 0;
  switch (selector) {
    case kAsioSelectorSupported:
      result = value == kAsioEngineVersion || value == kAsioResetRequest || value == kAsioResyncRequest ||
                       value == kAsioLatenciesChanged || value == kAsioSupportsTimeInfo ||
                       value == kAsioSupportsTimeCode || value == kAsioSupportsInputMonitor
                   ? 1
                   : 0;
      break;
    case kAsioEngineVersion:
      result = 2;
      break;
    case kAsioResetRequest:
      if (device != nullptr && !device->resetRequested) {
        // Older systems play the buffers on while the engine reopens.
        const SystemInfo* system = CurrentSystemInfo();
        if (system != nullptr && system->filled && !system->windowsVistaOrLater) device->ZeroOutputs(0, 1);
        device->resetRequested = true;
      }
      if (report != nullptr) report->counters.asioResetRequests.fetch_add(1);
      result = 1;
      break;
    case kAsioResyncRequest:
      if (device != nullptr) device->bufferSkipped = true;
      if (report != nullptr) report->counters.asioResyncRequests.fetch_add(1);
      result = 1;
      break;
    case kAsioLatenciesChanged:
      if (device != nullptr) device->latenciesChanged = true;
      result = 1;
      break;
    case kAsioSupportsTimeInfo:
      result = 1;
      break;
    default:
      result = 0;
      break;
  }
  if (device != nullptr)
    device->list_.Trace().Line("ASIOCallbacks.asioMessage(selector={}, value={}) -> {}", {selector, value, result});
  return result;
}
