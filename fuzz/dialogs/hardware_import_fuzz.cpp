// Import Hardware Definition on any bytes: the [Interfaces] section of a
// setup file gives the ports the dialog lists, four bytes pick its rows as a
// user would (or none), and a hardware definition file is read and fitted
// into a project with the choice those rows make. The lists must hold their
// fixed rows and every enabled port, the choice must stay within what the
// rows can say; a status, never a crash.
//
// Input: four row bytes, two bytes (little endian) of setup text length,
// the setup text, then the definition file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/filework/import_file_by_type.h"
#include "app/filework/merge_device_setup.h"
#include "app/setup/interface_settings_section.h"
#include "core/project_lock.h"
#include "core/setup/ini_file.h"
#include "dialogs/app/hardware_import_rows.h"
#include "engine/settings/interface_settings.h"
#include "fuzz/support/fuzz_input_file.h"
#include "model/project/project.h"

namespace {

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
  if (size < 6) return 0;
  const std::size_t setupSize = std::min<std::size_t>(std::size_t(data[4]) | std::size_t(data[5]) << 8, size - 6);
  static tarvik_fuzz::FuzzInputFile setupFile(".ini");
  static tarvik_fuzz::FuzzInputFile definitionFile(".tvk");

  InterfaceSettings settings;
  {
    IniFile setup(setupFile.Write(data + 6, setupSize));
    LoadInterfaceSettings(setup, settings);
  }
  // No audio manager: the fuzzer has no drivers whose channels it could
  // list, so the audio lists hold their "<Not connected>" row only.
  const HardwareImportRows rows =
      ListHardwareImportRows(settings, nullptr, {L"<Use default setting from file>", L"<Not connected>"});
  CheckRows(rows, settings);
  const DeviceSetupChoice choice = HardwareImportChoice(
      PickedRow(data[0], rows.midiInputs.size()), PickedRow(data[1], rows.midiOutputs.size()),
      PickedRow(data[2], rows.audioInputs.size()), PickedRow(data[3], rows.audioOutputs.size()));
  CheckChoice(choice, rows);

  const std::wstring& path = definitionFile.Write(data + 6 + setupSize, size - 6 - setupSize);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project;
  DatabaseObject* root = nullptr;
  const FileStatus status = ImportFileByType(token, path, ImportRequest{project, nullptr, true}, &root);
  if (root != nullptr) {
    if (Succeeded(status)) MergeDeviceSetup(token, *project, *root, settings, choice);
    root->Delete(token);
  }
  project->Delete(token);
  return 0;
}
