// Import Hardware Definition on any bytes: the [Interfaces] section of a
// setup file and the channels of the sound devices the system reports give
// the rows the dialog lists, four bytes pick its rows as a user would (or
// none), and a hardware definition file goes through the program's own
// import with the choice those rows make. The lists must hold their fixed
// rows and every enabled port, the choice must stay within what the rows
// can say; a status, never a crash.
//
// Input: four row bytes, one byte each of the input device's and the output
// device's channel count, two bytes (little endian) of setup text length,
// the setup text, then the definition file. The system's devices are "Mic"
// (input) and "Out" (output); the setup names them as "Mic [Input]" and
// "Out [Output]".

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/filework/hardware_definition_import.h"
#include "app/setup/interface_settings_section.h"
#include "core/project_lock.h"
#include "core/setup/ini_file.h"
#include "devices/audio/asio/asio_driver_registry.h"
#include "devices/audio/asio/asio_host.h"
#include "devices/audio/audio_manager.h"
#include "dialogs/app/hardware_import_rows.h"
#include "engine/settings/interface_settings.h"
#include "fuzz/support/fuzz_input_file.h"
#include "model/project/project.h"
#include "tests/devices/audio/fake_wave_driver.h"

namespace {

constexpr std::size_t kHeader = 8;
// More channels than any mask holds bits for.
constexpr std::int32_t kMostChannels = 300;

// A list box's selection: a row, or -1 when none is selected.
int PickedRow(std::uint8_t byte, std::size_t rows) { return int(byte % (rows + 1)) - 1; }

void CheckRows(const HardwareImportRows& rows, const InterfaceSettings& settings) {
  if (rows.midiInputs.size() != settings.midiInputs.size() + 2 ||
      rows.midiOutputs.size() != settings.midiOutputs.size() + 2 || rows.audioInputs.empty() ||
      rows.audioOutputs.empty())
    std::abort();
}

void CheckChoice(const DeviceSetupChoice& choice, const HardwareImportRows& rows) {
  if (choice.midiInputIndex < -2 || choice.midiInputIndex >= int(rows.midiInputs.size()) - 2 ||
      choice.midiOutputIndex < -2 || choice.midiOutputIndex >= int(rows.midiOutputs.size()) - 2 ||
      choice.audioInputOffset < -1 || choice.audioInputOffset >= int(rows.audioInputs.size()) - 1 ||
      choice.audioOutputOffset < -1 || choice.audioOutputOffset >= int(rows.audioOutputs.size()) - 1)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  const std::size_t setupSize =
      std::min<std::size_t>(std::size_t(data[6]) | std::size_t(data[7]) << 8, size - kHeader);
  static tarvik_fuzz::FuzzInputFile setupFile(".ini");
  static tarvik_fuzz::FuzzInputFile definitionFile(".tvk");

  InterfaceSettings settings;
  {
    IniFile setup(setupFile.Write(data + kHeader, setupSize));
    LoadInterfaceSettings(setup, settings);
  }
  // The dialog's rows, from the manager that the program asks for the
  // channels of the devices still present.
  tarvik_test::FakeWaveDriver driver;
  driver.inputs = {tarvik_test::FakeWaveDriver::Device{L"Mic", data[4] * kMostChannels / 255, false, nullptr}};
  driver.outputs = {tarvik_test::FakeWaveDriver::Device{L"Out", data[5] * kMostChannels / 255, false, nullptr}};
  AsioHost asioHost{NoAsioDriverRegistry()};
  AudioManager manager;
  manager.Init(kInitMmeDevices, nullptr, nullptr, driver, &asioHost);
  const HardwareImportRows rows =
      ListHardwareImportRows(settings, &manager, {L"<Use default setting from file>", L"<Not connected>"});
  CheckRows(rows, settings);
  const DeviceSetupChoice choice = HardwareImportChoice(
      PickedRow(data[0], rows.midiInputs.size()), PickedRow(data[1], rows.midiOutputs.size()),
      PickedRow(data[2], rows.audioInputs.size()), PickedRow(data[3], rows.audioOutputs.size()));
  CheckChoice(choice, rows);

  const std::wstring& path = definitionFile.Write(data + kHeader + setupSize, size - kHeader - setupSize);
  Project* project = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    project = new Project;
  }
  ImportHardwareDefinitionFiles({path}, *project, choice, settings, FileWorkServices{});
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  project->Delete(token);
  return 0;
}
