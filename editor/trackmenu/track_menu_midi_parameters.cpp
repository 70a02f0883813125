// The track menu's new MIDI parameters: one of a channel message kind or
// a controller at the end of the device's "MIDI Parameters" folder, a
// folder of polyphonic pressure parameters, or a SysEx parameter the user
// describes in its properties first.
#include "editor/menus/new_midi_parameter_menu.h"
#include "core/refs/object_ref.h"
#include "editor/trackmenu/track_menu_parts.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/objects/folder.h"
#include "model/tracks/track.h"

namespace track_menu_parts {

DeviceDefinition* DeviceDefinitionOf(Track& track) {
  for (Track* t = &track; t != nullptr; t = t->GetChainHost())
    if (auto* map = static_cast<DeviceMap*>(t->GetDeviceMap())) return map->GetDeviceDefinition();
  return nullptr;
}

void NewMidiParameter(LockToken& token, Track& track, int command) {
  using namespace new_midi_parameter;
  DeviceDefinition* definition = DeviceDefinitionOf(track);
  Folder* folder = definition != nullptr ? definition->GetMidiParametersFolder(token) : nullptr;
  if (folder == nullptr) return;
  if (command == kPolyPressure) {
    CreatePolyPressureParameters(token, *folder);
    return;
  }
  std::uint8_t status = parameter_kind::kControlChange;
  std::uint8_t number = 0;
  if (command == kPitchBend)
    status = parameter_kind::kPitchBend;
  else if (command == kChannelPressure)
    status = parameter_kind::kChannelPressure;
  else if (command == kProgramChange)
    status = parameter_kind::kProgramChange;
  else
    number = std::uint8_t(command - kFirstController);
  auto* parameter = new Parameter();
  parameter->SetMidiMessage(token, status, number);
  parameter->AttachChild(token, *folder, nullptr);
}

void NewSysExParameter(ObjectRef& link) {
  ObjectRef definitionLink;
  Parameter* parameter = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* track = static_cast<Track*>(link.Get());
    DeviceDefinition* definition = track != nullptr ? DeviceDefinitionOf(*track) : nullptr;
    if (definition == nullptr) return;
    definitionLink.SetTarget(token, definition);
    parameter = new Parameter();
    parameter->SetMidiMessage(token, parameter_kind::kSysEx, 0);
    parameter->SetRecordAsCurve(token, false);
  }
  // The parameter is no one else's until it is attached.
  const TrackMenuHooks& hooks = TheTrackMenuHooks();
  const bool confirmed = !hooks.editNewParameter || hooks.editNewParameter(*parameter);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* definition = static_cast<DeviceDefinition*>(definitionLink.Get());
  if (confirmed && definition != nullptr)
    parameter->AttachChild(token, *definition->GetMidiParametersFolder(token), nullptr);
  else
    parameter->Delete(token);
}

}  // namespace track_menu_parts
