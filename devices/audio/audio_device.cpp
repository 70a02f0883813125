/*
 * Gives the device base class its neutral answers, so a back-end overrides just the operations it
 * supports, and offers the channel bookkeeping that back-ends share. A device that overrides
 * nothing opens but does not start.
 */
#include "devices/audio/audio_device.h"

#include <utility>

AudioDevice::AudioDevice(std::wstring display, std::wstring plain)
    : displayName(std::move(display)), plainName(std::move(plain)) {}

AudioDevice::~AudioDevice() = default;

bool AudioDevice::Open(const AudioCycle&) { return true; }
bool AudioDevice::Start() { return false; }
void AudioDevice::Close() {}
bool AudioDevice::ReadInput(const AudioBlock&) { return false; }
bool AudioDevice::SkipInput() { return true; }
void AudioDevice::WriteOutput(const AudioBlock&) {}
bool AudioDevice::SelectChannels(const ChannelMask&, const ChannelMask&) { return false; }
bool AudioDevice::SetClockSource(std::int32_t) { return false; }
void AudioDevice::SetBufferSize(std::int32_t) {}
void AudioDevice::UpdateLatencies() {}

bool AudioDevice::StoreChannels(const ChannelMask& inputs, const ChannelMask& outputs, bool input) {
  if (open) return false;
  const std::int32_t available = input ? availableInputs : availableOutputs;
  // Both refusals come before the first store, so a refused selection leaves the earlier masks and
  // counts intact.
  if (available <= 0 || available > kMaxDeviceChannels) return false;
  inputMask = inputs;
  outputMask = outputs;
  // One call updates the count of one direction only; a device with both directions needs a call
  // for each.
  if (input) {
    usedInputs = inputs.UsedBelow(available);
  } else {
    usedOutputs = outputs.UsedBelow(available);
  }
  return true;
}
