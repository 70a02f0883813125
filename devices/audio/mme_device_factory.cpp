/*
 * Looks up a display name in the device list and builds the input or output device for its entry,
 * copying over the channel count of that one direction.
 */
#include "devices/audio/mme_device_factory.h"

#include "devices/audio/mme_device_list.h"
#include "devices/audio/mme_input_device.h"
#include "devices/audio/mme_output_device.h"

std::unique_ptr<AudioDevice> CreateMmeDevice(const MmeDeviceList& list, const std::wstring& displayName,
                                             AudioStatusReport* report) {
  const std::int32_t index = list.FindDevice(displayName);
  if (index < 0) return nullptr;
  const MmeDeviceEntry& entry = list.Entry(index);
  std::unique_ptr<AudioDevice> device;
  if (list.IsInputEntry(index)) {
    // The device number comes from the entry, not the index: outputs are listed after inputs, and
    // unreadable devices leave gaps.
    device = std::make_unique<MmeInputDevice>(list.Driver(), entry.deviceNumber, entry.displayName, entry.plainName,
                                              report);
    device->availableInputs = entry.inputs;
  } else {
    device = std::make_unique<MmeOutputDevice>(list.Driver(), entry.deviceNumber, entry.displayName,
                                               entry.plainName, report);
    device->availableOutputs = entry.outputs;
  }
  return device;
}
