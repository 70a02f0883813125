/*
 * Opens, sizes and closes one direction of a wave device for the input and output devices built on
 * it. Channels are chosen first, as OpenWave needs their count and SelectChannels refuses once a
 * handle exists. OpenWave settles the sample format, and only then does BufferBytes give the size
 * for the ring.
 */
#include "devices/audio/mme_device.h"

#include <utility>

#include "devices/audio/wave_format_search.h"

MmeDevice::MmeDevice(WaveDriver& driver, WaveDirection direction, std::uint32_t deviceNumber, std::int32_t buffers,
                     std::wstring display, std::wstring plain, AudioStatusReport* report)
    : AudioDevice(std::move(display), std::move(plain)),
      driver_(driver),
      direction_(direction),
      deviceNumber_(deviceNumber),
      ring_(driver, direction, buffers),
      report_(report) {
  kind = AudioDeviceKind::Mme;
  bufferFrames = kMmeDefaultBufferFrames;
}

bool MmeDevice::SelectChannels(const ChannelMask& inputs, const ChannelMask& outputs) {
  if (handle_ != nullptr) return false;
  return StoreChannels(inputs, outputs, IsInput());
}

std::uint32_t MmeDevice::BufferBytes() const noexcept {
  const bool input = IsInput();
  // For example, 2048 frames of two channels with two-byte samples need 8192 bytes; a negative
  // frame count gives 0 instead of wrapping.
  return std::uint32_t(BytesPerSample(input ? inputFormat : outputFormat)) *
         std::uint32_t(input ? usedInputs : usedOutputs) * std::uint32_t(bufferFrames > 0 ? bufferFrames : 0);
}

bool MmeDevice::OpenWave(const AudioCycle& engineCycle, WaitableEvent* doneEvent) {
  cycle = engineCycle;
  const bool input = IsInput();
  const std::int32_t channels = input ? usedInputs : usedOutputs;
  if (channels <= 0 || bufferFrames <= 0) return false;
  WaveFormat format = FreshWaveFormat(channels, std::int32_t(engineCycle.sampleRate + 0.5));
  // The search tries formats through this local handle, so handle_ changes only on success.
  WaveHandle handle = nullptr;
  if (!SearchWaveFormat(format, [&](const WaveFormat& f) {
        return driver_.Open(direction_, deviceNumber_, f, doneEvent, handle);
      }))
    return false;
  handle_ = handle;
  (input ? inputBits : outputBits) = format.bits;
  (input ? inputFormat : outputFormat) = SampleFormatForBits(format.bits);
  return true;
}

void MmeDevice::ReleaseWave() {
  if (handle_ == nullptr) {
    ring_.Release();
    return;
  }
  // Reset makes the driver give up its queued buffers, which must be unprepared while the handle
  // is still open.
  driver_.Reset(direction_, handle_);
  ring_.Release(handle_);
  driver_.Close(direction_, handle_);
  handle_ = nullptr;
}
