#pragma once
// A project holding one object of every kind that has a property chunk,
// each set away from its defaults.

#include <string>

#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

namespace tarvik_test {

template <class T>
T* AddNamed(LockToken& token, DatabaseObject& parent, T* child, const wchar_t* name) {
  child->AttachChild(token, parent, nullptr);
  child->SetName(token, name);
  return child;
}

// A project with one object of every kind that has a property chunk,
// set away from the defaults.
inline Owned<Project> MakeSampleProject(LockToken& token, const TempFolder& folder, const std::wstring& path) {
  Owned<Project> project(new Project);
  project->SetFilePath(token, path);
  project->SetWindowImage(token, folder.Path(L"images") + L"/wall.png");
  project->SetTimelineImage(token, L"C:\\elsewhere\\line.bmp", 70, false);
  auto* devices = AddNamed(token, *project, new Folder, L"Devices");
  auto* definition = AddNamed(token, *devices, new DeviceDefinition, L"Synth");
  auto* port = AddNamed(token, *devices, new DeviceMap, L"Port");
  port->SetDeviceDefinition(token, definition);
  port->SetMidiInputPort(token, L"In \u00E9");
  port->EnableMidiOutput(token);
  port->SetMidiInputFilter(token, true, 9, true);
  port->SetInputTranspose(token, -12);
  port->SetMidiOutputChannel(token, 3);
  port->SetInstrument(token, true);
  port->sysExDeviceId = 16;
  port->sysExVariable1 = 200;
  port->SetInterfaceIndex(token, 4);
  port->SetAudioInputChannels(token, channel_layout::kStereo, 2);
  auto* bus = AddNamed(token, *devices, new DeviceMap, L"Bus");
  bus->SetBusIndex(token, 1);
  bus->EnableAudio(token);
  bus->SetAudioOutputChannels(token, channel_layout::kMono, 5);
  auto* plugin = AddNamed(token, *devices, new DeviceMap, L"Plug");
  plugin->SetDeviceDefinition(token, definition);
  plugin->SetPluginFile(token, L"C:\\Plugins\\fx.dll", 0x41424344, 7);
  plugin->useGenericEditor = true;
  auto* rewire = AddNamed(token, *devices, new DeviceMap, L"ReWire");
  rewire->SetReWireDevice(token, L"Device name");
  auto* program = AddNamed(token, *definition, new Preset, L"Program");
  program->SetKind(token, preset_kind::kProgramBankBoth);
  program->SetProgramNumber(token, 0x1FFFFF);
  program->SetNoteRange(token, 20, 90);
  auto* oneKey = AddNamed(token, *definition, new Preset, L"Key");
  oneKey->SetKind(token, preset_kind::kProgramChange);
  oneKey->SetNoteRange(token, 60, 60);
  AddNamed(token, *definition, new Preset, L"Full")->SetKind(token, preset_kind::kPluginProgram);
  auto* state = AddNamed(token, *definition, new Preset, L"State");
  state->SetKind(token, preset_kind::kPluginState);
  const std::uint8_t bytes[] = {0, 1, 2, 0xFF, 0x80};
  state->SetData(token, bytes, sizeof bytes);
  auto* bank = AddNamed(token, *definition, new Preset, L"Bank");
  bank->SetKind(token, preset_kind::kLocalBank);
  bank->SetNoteRange(token, 30, 40);  // only marked in its kind byte
  auto* bend = AddNamed(token, *definition, new Parameter, L"Bend");
  bend->SetKind(token, parameter_kind::kPitchBend);
  bend->SetRange(token, -100, 100, 5, -3);
  auto* nrpn = AddNamed(token, *definition, new Parameter, L"Nrpn");
  nrpn->SetKind(token, parameter_kind::kNrpn);
  nrpn->SetNumberMsb(token, 1);
  nrpn->SetNumberLsb(token, 2);
  nrpn->StoreRpnFlags(true, true);
  nrpn->SetRecordAsCurve(token, true);
  nrpn->SetShowInMixer(token, true, false);
  auto* cc = AddNamed(token, *definition, new Parameter, L"Cc");
  cc->SetKind(token, parameter_kind::kControlChange);
  cc->SetControllerNumber(token, 74);
  cc->SetNoteNumber(token, 12);
  cc->SetShowInRack(token, true, false);
  auto* plug = AddNamed(token, *definition, new Parameter, L"PlugParam");
  plug->SetKind(token, parameter_kind::kPlugin);
  plug->SetPluginParameterIndex(token, 300);
  auto* sysex = AddNamed(token, *definition, new Parameter, L"SysEx");
  sysex->SetKind(token, parameter_kind::kSysEx);
  sysex->SetSysExTemplate(token, L"F0 43 10 vv F7");
  auto* notes = AddNamed(token, *project, new Sequence(token), L"Notes");
  notes->SetKind(SequenceKind::Notes);
  notes->SetTickBased(token, true);
  auto* sound = AddNamed(token, *project, new Sound(token), L"Sound");
  sound->SetLoopEnabled(token, true);
  sound->SetPunchOutEnabled(token, true);
  sound->SetLoopRange(token, 100, 1LL << 40);
  sound->SetPunchStart(token, 5);
  sound->SetPunchEnd(token, 6);
  sound->SetFilePath(token, folder.Path(L"audio") + L"/take.wav");
  return project;
}

}  // namespace tarvik_test
