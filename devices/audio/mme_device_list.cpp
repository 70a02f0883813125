/*
 * Builds a fixed table of wave devices at construction and looks entries up by display name.
 * Inputs are added before outputs, and the boundary between them decides an entry's direction.
 * Each entry's rates come from asking the driver about formats, without opening the device.
 */
#include "devices/audio/mme_device_list.h"

#include <algorithm>

#include "devices/audio/wave_driver.h"
#include "devices/audio/wave_format_search.h"

namespace {

// A device reporting no channels or more than 256 counts as stereo.
std::int32_t ListedChannels(std::int32_t reported) { return reported >= 1 && reported <= 256 ? reported : 2; }

}  // namespace

MmeDeviceList::MmeDeviceList(WaveDriver& driver, const std::vector<std::int32_t>& standardRates) : driver_(driver) {
  std::uint32_t inputs = driver.DeviceCount(WaveDirection::Input);
  std::uint32_t outputs = driver.DeviceCount(WaveDirection::Output);
  // The sum is taken in 64 bits so it cannot wrap. 100 inputs and 60 outputs become 64 and 60; 10
  // inputs and 200 outputs become 10 and 118.
  if (std::uint64_t(inputs) + outputs > std::uint64_t(kMaxMmeDevices)) {
    inputs = std::min<std::uint32_t>(inputs, kMaxMmeInputsWhenFull);
    outputs = std::min<std::uint32_t>(outputs, kMaxMmeDevices - inputs);
  }
  AddDevices(inputs, true, standardRates);
  // Must be read between the two AddDevices calls, as IsInputEntry compares indices with it.
  inputEntries_ = Count();
  AddDevices(outputs, false, standardRates);
}

void MmeDeviceList::AddDevices(std::uint32_t count, bool input, const std::vector<std::int32_t>& standardRates) {
  const WaveDirection direction = input ? WaveDirection::Input : WaveDirection::Output;
  for (std::uint32_t device = 0; device < count; ++device) {
    WaveCaps caps;
    if (!driver_.Capabilities(direction, device, caps)) continue;
    MmeDeviceEntry entry;
    entry.plainName = caps.name;
    entry.displayName = caps.name + (input ? L" [Input]" : L" [Output]");
    const std::int32_t channels = ListedChannels(caps.channels);
    (input ? entry.inputs : entry.outputs) = channels;
    entry.deviceNumber = device;
    // A mono device is listed with one channel but probed in stereo.
    const std::int32_t probeChannels = channels < 3 ? 2 : channels;
    for (const std::int32_t rate : standardRates) {
      // Each rate starts from a fresh format, so one search leaves nothing behind for the next.
      WaveFormat format = FreshWaveFormat(probeChannels, rate);
      if (SearchWaveFormat(format, [&](const WaveFormat& f) { return driver_.QueryFormat(direction, device, f); }))
        entry.rates.push_back(rate);
    }
    entries_.push_back(std::move(entry));
  }
}

std::int32_t MmeDeviceList::FindDevice(const std::wstring& displayName, std::wstring* plainName, std::int32_t* inputs,
                                       std::int32_t* outputs) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    const MmeDeviceEntry& e = entries_[std::size_t(i)];
    // The first match wins when names repeat; without a match the out arguments stay untouched.
    if (e.displayName != displayName) continue;
    if (plainName != nullptr) *plainName = e.plainName;
    if (inputs != nullptr) *inputs = e.inputs;
    if (outputs != nullptr) *outputs = e.outputs;
    return i;
  }
  return -1;
}
