// probe project hardware-demo OUT | mappings FILE
//
// Each prints "status N" first. hardware-demo saves a hardware
// definition: the device definition "Rack Synth" and its mapping "Rack
// Synth" on the MIDI ports "Old In" and "Old Out". mappings prints one line
// per device mapping in pre-order: its name in quotes, then
// "in \"PORT\"" or "in -", and "out \"PORT\"" or "out -".

#include <cstdio>
#include <string>

#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/project/project.h"
#include "storage/projectfile/project_save.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_loaded_project.h"

namespace {

void PrintStatus(FileStatus status) { std::printf("status %d\n", status); }

std::string PortText(bool has, const std::wstring& port) {
  return has ? "\"" + ToUtf8(port) + "\"" : std::string("-");
}

}  // namespace

int SaveHardwareDemo(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  project->SetFilePath(token, path);
  auto* definition = new DeviceDefinition();
  definition->AttachChild(token, *project, nullptr);
  definition->SetName(token, L"Rack Synth");
  auto* map = new DeviceMap();
  map->AttachChild(token, *project, nullptr);
  map->SetName(token, L"Rack Synth");
  map->SetDeviceDefinition(token, definition);
  map->SetMidiInputPort(token, L"Old In");
  map->SetMidiOutputPort(token, L"Old Out");
  const FileStatus status = SaveProjectFile(token, *project, path);
  project->Delete(token);
  PrintStatus(status);
  return Succeeded(status) ? 0 : 1;
}

int PrintDeviceMappings(const std::wstring& path) {
  LoadedProject loaded(path);
  PrintStatus(loaded.status);
  if (loaded.root == nullptr) return 1;
  for (const DatabaseObject* o = loaded.root; o != nullptr; o = DatabaseObject::NextInPreOrder(loaded.root, o)) {
    if (o->GetType() != ObjectType::DeviceMap) continue;
    const auto* map = static_cast<const DeviceMap*>(o);
    std::printf("\"%s\" in %s out %s\n", ToUtf8(map->GetName()).c_str(),
                PortText(map->HasMidiInput(), map->GetMidiInputPort()).c_str(),
                PortText(map->HasMidiOutput(), map->GetMidiOutputPort()).c_str());
  }
  return 0;
}
