/*
 * Fills a newly made definition with what the plug-in offers: a bank with presets for its
 * programs, MIDI program presets where they apply, its named parameters and, if it wants MIDI, a
 * set of MIDI parameters. FillPluginDefinition runs these steps in order on a live instance, and
 * the caller must hold the project lock.
 */
#include "app/plugins/plugin_definition_contents.h"

#include <string>

#include "app/plugins/program_presets.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "devices/hosting/hosted_device.h"
#include "model/devices/device_definition.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"

namespace {

void AppendMidiMessageParameter(LockToken& token, DatabaseObject& folder, std::uint8_t status, std::uint8_t number) {
  auto* parameter = new Parameter();
  parameter->SetMidiMessage(token, status, number);
  parameter->AttachChild(token, folder, nullptr);
}

void AddPluginParameters(LockToken& token, HostedDevice& instance, DeviceDefinition& definition) {
  Folder* folder = nullptr;
  const std::int32_t count = instance.GetParameterCount();
  for (std::int32_t i = 0; i < count; ++i) {
    std::wstring name;
    instance.GetParameterName(i, name);
    // Skipped parameters do not shift the rest, because the plug-in's own index is stored: with 1
    // unnamed, 0 and 2 keep their indexes. The folder is made at the first name found, so a
    // plug-in without names gets none.
    if (name.empty()) continue;
    if (folder == nullptr) {
      folder = new Folder();
      folder->SetName(token, GetText(text_id::text_folder_vstparameters));
      folder->AttachChild(token, definition, nullptr);
    }
    auto* parameter = new Parameter();
    parameter->SetKind(token, parameter_kind::kPlugin);
    parameter->SetPluginParameterIndex(token, i);
    parameter->SetRecordAsCurve(token, true);
    parameter->SetName(token, name);
    parameter->AttachChild(token, *folder, nullptr);
  }
}

void AddInstrumentParameters(LockToken& token, DeviceDefinition& definition, bool multiChannel) {
  DatabaseObject& midi = *definition.GetMidiParametersFolder(token);
  // These are MIDI status bytes: 0xE0 is pitch bend, 0xC0 program change, 0xD0 channel pressure
  // and 0xB0 control change.
  AppendMidiMessageParameter(token, midi, 0xE0, 0);
  if (multiChannel) AppendMidiMessageParameter(token, midi, 0xC0, 0);
  AppendMidiMessageParameter(token, midi, 0xD0, 0);
  if (multiChannel) {
    CreateControlChangeParameters(token, midi);
  } else {
    // A single-channel instrument gets just the modulation wheel (1) and the sustain pedal (64)
    // instead of the full controller set.
    AppendMidiMessageParameter(token, midi, 0xB0, 1);
    AppendMidiMessageParameter(token, midi, 0xB0, 64);
  }
}

}  // namespace

void FillPluginDefinition(LockToken& token, HostedDevice& instance, DeviceDefinition& definition, bool multiChannel) {
  auto* bank = new Preset();
  bank->SetName(token, L"Local Bank");
  bank->SetKind(token, preset_kind::kLocalBank);
  bank->AttachChild(token, *definition.GetLibraryFolder(token), nullptr);
  CreateProgramPresets(token, *bank, instance.GetProgramCount());

  // The plug-in's own MIDI programs take precedence; the definition's presets serve only a
  // multi-channel plug-in that reports none.
  if (instance.GetMidiProgramCount() > 0)
    CreateMidiProgramPresets(token, instance, definition, false);
  else if (multiChannel)
    definition.CreateMidiProgramPresets(token, true);

  AddPluginParameters(token, instance, definition);
  if (instance.WantsMidi()) AddInstrumentParameters(token, definition, multiChannel);
}
