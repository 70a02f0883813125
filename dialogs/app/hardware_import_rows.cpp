/*
 * Builds the row texts of the hardware import dialog and translates the chosen rows back into
 * indexes. ListHardwareImportRows puts fixed rows before the device rows, and HardwareImportChoice
 * subtracts just as many, so the two must change together.
 */
#include "dialogs/app/hardware_import_rows.h"

#include <algorithm>
#include <utility>

#include "devices/audio/asio/asio_driver_list.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/mme_device_list.h"
#include "dialogs/app/interfaces_audio_choices.h"

namespace {

struct NamedChannel {
  std::int32_t channel;
  std::wstring name;
};

// A name counts as installed if either driver list has it; a list that is absent is simply passed
// over.
bool Installed(AudioManager& manager, const std::wstring& name) {
  const AsioDriverList* asio = manager.AsioDriverListOrNull();
  if (asio != nullptr && asio->FindDriver(name) >= 0) return true;
  const MmeDeviceList* mme = manager.MmeDevices();
  return mme != nullptr && mme->FindDevice(name) >= 0;
}

// Rows for channels 0 .. the highest channel of the mask below the count;
// each the name of the first listed channel at or above its index.
void AddChannelRows(const std::vector<NamedChannel>& channels, const ChannelMaskBytes& mask,
                    std::vector<std::wstring>& rows) {
  // Mask bits at or above the number of listed channels are ignored: with four channels and bits 1
  // and 5 set, highest is 1 and two rows result. If no bit below the count is set, highest stays
  // -1 and no row is added.
  const std::int32_t count = std::int32_t(channels.size());
  std::int32_t highest = -1;
  for (std::int32_t bit = 0; bit < count; ++bit)
    if (MaskBit(mask, bit)) highest = bit;
  for (std::int32_t i = 0; i <= highest; ++i) {
    const auto next =
        std::find_if(channels.begin(), channels.end(), [i](const NamedChannel& c) { return c.channel >= i; });
    rows.push_back(next != channels.end() ? next->name : std::wstring());
  }
}

void AddInterfaceRows(AudioManager& manager, const std::wstring& name, const InterfaceSettings& settings,
                      HardwareImportRows& rows) {
  std::vector<NamedChannel> inputs, outputs;
  std::int32_t index = 0, channel = 0;
  bool isInput = false;
  std::wstring channelName;
  // One enumeration delivers both directions, so it is split first and each side then gets its own
  // mask.
  while (manager.EnumerateChannels(name, index, isInput, channel, channelName))
    (isInput ? inputs : outputs).push_back({channel, channelName});
  AddChannelRows(inputs, settings.inputChannelMask, rows.audioInputs);
  AddChannelRows(outputs, settings.outputChannelMask, rows.audioOutputs);
}

int RowOrZero(int row) { return std::max(row, 0); }

}  // namespace

HardwareImportRows ListHardwareImportRows(const InterfaceSettings& settings, AudioManager* manager,
                                          const HardwareImportTexts& texts) {
  HardwareImportRows rows;
  rows.midiInputs = {texts.useFileDefault, texts.notConnected};
  for (const MidiInputEntry& input : settings.midiInputs) rows.midiInputs.push_back(input.name);
  rows.midiOutputs = {texts.useFileDefault, texts.notConnected};
  for (const MidiOutputEntry& output : settings.midiOutputs) rows.midiOutputs.push_back(output.name);
  rows.audioInputs = {texts.notConnected};
  rows.audioOutputs = {texts.notConnected};
  // Without a manager the audio lists keep just their fixed row, while the MIDI rows are already
  // complete.
  if (manager == nullptr) return rows;
  for (const std::wstring& name : settings.audioInterfaces)
    if (Installed(*manager, name)) AddInterfaceRows(*manager, name, settings, rows);
  return rows;
}

// MIDI rows 0, 1 and 4 become -2, -1 and 2; audio rows 0 and 3 become -1 and 2. A row of -1 is
// raised to 0 first, so it cannot yield an index below these fixed values.
DeviceSetupChoice HardwareImportChoice(int midiInputRow, int midiOutputRow, int audioInputRow, int audioOutputRow) {
  DeviceSetupChoice choice;
  choice.midiInputIndex = RowOrZero(midiInputRow) - 2;
  choice.midiOutputIndex = RowOrZero(midiOutputRow) - 2;
  choice.audioInputOffset = RowOrZero(audioInputRow) - 1;
  choice.audioOutputOffset = RowOrZero(audioOutputRow) - 1;
  return choice;
}
