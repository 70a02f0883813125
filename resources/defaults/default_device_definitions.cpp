#include "resources/defaults/default_device_definitions.h"

#include <string>

#include "model/devices/device_definition.h"
#include "model/objects/folder.h"

namespace {

// What each generic device offers: programs to choose, controllers to
// send, and per-note pressure.
struct DeviceShape {
  bool programs;
  bool controllers;
  bool polyPressure;
};

constexpr DeviceShape kShapes[kDefaultDeviceDefinitionCount] = {
    {false, true, false},  // effect device
    {true, true, false},   // GM instrument
    {true, true, true},    // GS instrument
    {true, true, false},   // monotimbral instrument
    {true, true, true},    // multitimbral instrument
};

}  // namespace

DeviceDefinition* MakeDefaultDeviceDefinition(LockToken& token, int row, std::wstring_view name) {
  const DeviceShape& shape = kShapes[row];
  auto* definition = new DeviceDefinition();
  std::wstring title(name);
  if (const std::size_t dot = title.rfind(L'.'); dot != std::wstring::npos) title.resize(dot);
  definition->SetName(token, title);
  if (shape.programs) definition->CreateMidiProgramPresets(token, true);
  Folder* parameters = definition->GetMidiParametersFolder(token);
  if (shape.controllers) CreateControlChangeParameters(token, *parameters);
  if (shape.polyPressure) CreatePolyPressureParameters(token, *parameters);
  return definition;
}
