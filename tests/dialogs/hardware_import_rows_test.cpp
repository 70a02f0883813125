/*
 * Checks how stored interface settings become the four lists of the hardware import, and how the
 * rows chosen there become device indexes. A fake wave driver feeds an AudioManager, and
 * ListHardwareImportRows() combines its channel counts with the stored names and channel masks.
 * HardwareImportChoice() goes the other way and works on row numbers alone. The two have to agree
 * on the fixed rows at the top: two in a MIDI list, one in an audio list.
 */
#include "dialogs/app/hardware_import_rows.h"

#include <gtest/gtest.h>

#include "devices/audio/asio/asio_driver_registry.h"
#include "devices/audio/asio/asio_host.h"
#include "devices/audio/audio_manager.h"
#include "tests/devices/audio/fake_wave_driver.h"

using tarvik_test::FakeWaveDriver;

// Named, so that a unity batch's neighbours keep their own names.
namespace hardware_import_rows_test {

const HardwareImportTexts kTexts{L"<Use default setting from file>", L"<Not connected>"};

// MME: "Mic" with 4 input channels, "Out" with 2 output channels.
struct Machine {
  Machine() {
    driver.inputs = {FakeWaveDriver::Device{L"Mic", 4, false, nullptr}};
    driver.outputs = {FakeWaveDriver::Device{L"Out", 2, false, nullptr}};
    manager.Init(kInitMmeDevices, nullptr, nullptr, driver, &asioHost);
  }
  FakeWaveDriver driver;
  AsioHost asioHost{NoAsioDriverRegistry()};
  AudioManager manager;
};

// Channel b, counted from 0, is bit b % 8 of byte b / 8: {0, 3} gives 0x09 in the first byte.
ChannelMaskBytes MaskOf(std::initializer_list<int> bits) {
  ChannelMaskBytes mask{};
  for (int bit : bits) mask[std::size_t(bit / 8)] |= std::uint8_t(1u << (bit % 8));
  return mask;
}

// "Mic" is stored and present, but its empty mask must keep its channels out of the list.
TEST(HardwareImportRows, NothingEnabledLeavesOnlyTheFixedRows) {
  Machine m;
  InterfaceSettings settings;
  settings.audioInterfaces = {L"Mic [Input]"};
  settings.inputChannelMask = MaskOf({});
  const HardwareImportRows rows = ListHardwareImportRows(settings, &m.manager, kTexts);
  EXPECT_EQ(rows.midiInputs, (std::vector<std::wstring>{kTexts.useFileDefault, kTexts.notConnected}));
  EXPECT_EQ(rows.midiOutputs.size(), 2u);
  EXPECT_EQ(rows.audioInputs, (std::vector<std::wstring>{kTexts.notConnected}));
  EXPECT_EQ(rows.audioOutputs, (std::vector<std::wstring>{kTexts.notConnected}));
}

TEST(HardwareImportRows, EnabledPortsFollowAndChannelsRunUpToTheHighestEnabledOne) {
  Machine m;
  InterfaceSettings settings;
  settings.midiInputs = {{L"Keys"}, {L"Pads"}};
  settings.midiOutputs = {{L"Synth"}};
  // "Gone" is not among the machine's devices and must add no rows, so the first channel row
  // belongs to "Mic".
  settings.audioInterfaces = {L"Gone [Input]", L"Mic [Input]", L"Out [Output]"};
  settings.inputChannelMask = MaskOf({0, 3});
  settings.outputChannelMask = MaskOf({0});
  const HardwareImportRows rows = ListHardwareImportRows(settings, &m.manager, kTexts);
  EXPECT_EQ(rows.midiInputs, (std::vector<std::wstring>{kTexts.useFileDefault, kTexts.notConnected, L"Keys", L"Pads"}));
  EXPECT_EQ(rows.midiOutputs.back(), L"Synth");
  // The highest input bit is 3, which gives four channel rows after the fixed one. The output mask
  // ends at bit 0, hence 1 + 1 rows below.
  EXPECT_EQ(rows.audioInputs.size(), 5u) << "channels 1 to 4, the disabled 2 and 3 among them";
  EXPECT_EQ(rows.audioInputs[4], L"Mic");
  EXPECT_EQ(rows.audioOutputs.size(), 2u);
  // Without a manager no channels are known, and only the fixed row is left.
  EXPECT_EQ(ListHardwareImportRows(settings, nullptr, kTexts).audioInputs.size(), 1u);
}

// MIDI row k gives k - 2, so row 0 is -2, row 1 is -1 and row 3 is entry 1. Audio lists have one
// fixed row, so row k gives k - 1 and row 4 is channel offset 3. A missing selection counts as row
// 0.
TEST(HardwareImportRows, TheChosenRowsGiveTheFileSettingNoneOrTheKthEntry) {
  struct Case {
    int midiIn, midiOut, audioIn, audioOut;
    DeviceSetupChoice expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0, {-2, -2, -1, -1}},
      {-1, -1, -1, -1, {-2, -2, -1, -1}},  // lists without a selection
      {1, 1, 1, 1, {-1, -1, 0, 0}},
      {3, 2, 4, 2, {1, 0, 3, 1}},
  };
  for (const Case& c : cases) {
    const DeviceSetupChoice choice = HardwareImportChoice(c.midiIn, c.midiOut, c.audioIn, c.audioOut);
    EXPECT_EQ(choice.midiInputIndex, c.expected.midiInputIndex);
    EXPECT_EQ(choice.midiOutputIndex, c.expected.midiOutputIndex);
    EXPECT_EQ(choice.audioInputOffset, c.expected.audioInputOffset);
    EXPECT_EQ(choice.audioOutputOffset, c.expected.audioOutputOffset);
  }
}

}  // namespace hardware_import_rows_test
