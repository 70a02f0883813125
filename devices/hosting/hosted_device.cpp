#include "devices/hosting/hosted_device.h"

#include <cstring>

#include "devices/hosting/device_port.h"
#include "devices/hosting/state/plugin_state.h"
#include "devices/hosting/vst_host.h"
#include "devices/hosting/vst_module.h"
#include "engine/kernels/sample_format.h"

namespace {

constexpr std::size_t RoundUp(std::size_t bytes, std::size_t step) noexcept { return (bytes + step - 1) / step * step; }

}  // namespace

HostedDevice::HostedDevice(std::int32_t kind) : kind_(kind) {
  channelPrograms.fill(-1);
  channelEntries.fill(-1);
}

HostedDevice::~HostedDevice() {
  try {
    Unload();
  } catch (...) {
  }
}

void HostedDevice::MarkFailed() noexcept {
  // Once: the user hears of one failure once, whichever threads meet it.
  if (failed_.exchange(true, std::memory_order_acq_rel)) return;
  // Raised, not emitted: the audio thread and the workers meet failures too,
  // and must not take the signal locks.
  Failed.Raise();
}

void HostedDevice::Unload() {
  pendingState_.reset();
  port_.reset();
  if (module_ != nullptr) {
    if (VstHost* host = VstHost::Current()) host->RemoveModule(module_.get());
    try {
      module_->Unload();
    } catch (...) {
      MarkFailed();
    }
    module_.reset();
  }
  std::lock_guard<std::recursive_mutex> hold(bufferLock_);
  buffers_.reset();
  inputSamples_ = outputSamples_ = nullptr;
  inputPointers_ = outputPointers_ = directInputPointers_ = nullptr;
}

void HostedDevice::AllocateBuffers() {
  buffers_.reset();
  const std::size_t inputs = static_cast<std::size_t>(inputCount_ > 0 ? inputCount_ : 0);
  const std::size_t outputs = static_cast<std::size_t>(outputCount_ > 0 ? outputCount_ : 0);
  channelStride_ = static_cast<std::uint32_t>(blockSize_ > 0 ? blockSize_ : 0) *
                   static_cast<std::uint32_t>(BytesPerSample(format_));
  inputSamples_ = outputSamples_ = nullptr;
  inputPointers_ = outputPointers_ = directInputPointers_ = nullptr;
  const std::size_t inputBytes = RoundUp(inputs * channelStride_, 16);
  const std::size_t sampleBytes = RoundUp(inputBytes + outputs * channelStride_, 8);
  const std::size_t total = RoundUp(sampleBytes + (2 * inputs + outputs) * sizeof(void*), 64);
  if (total == 0) return;
  buffers_ = AllocateAligned(total);  // zero-filled, outputs included
  std::uint8_t* base = buffers_.get();
  if (inputs > 0) inputSamples_ = base;
  if (outputs > 0) outputSamples_ = base + inputBytes;
  auto** pointers = reinterpret_cast<void**>(base + sampleBytes);
  inputPointers_ = pointers;
  outputPointers_ = pointers + inputs;
  directInputPointers_ = pointers + inputs + outputs;
  for (std::size_t i = 0; i < inputs; ++i) inputPointers_[i] = inputSamples_ + i * channelStride_;
  for (std::size_t i = 0; i < outputs; ++i) outputPointers_[i] = outputSamples_ + i * channelStride_;
  if (inputs == 0) inputPointers_ = directInputPointers_ = nullptr;
  if (outputs == 0) outputPointers_ = nullptr;
}

void HostedDevice::ZeroOutputs() noexcept {
  if (outputSamples_ != nullptr && outputCount_ > 0)
    std::memset(outputSamples_, 0, std::size_t(outputCount_) * channelStride_);
}
