/*
 * Decides which device commands apply to a selection and builds the two device menus.
 * CountDeviceSelection is called once for each selected object and adds to the same facts, which
 * BuildDeviceContextMenu then turns into greying. A folder is judged by its first device mapping,
 * so commands for an instance can also be used on the folder around it. The Devices menu depends
 * on separate facts about the host, the plugin database and missing plugins.
 */
#include "pages/project/device_commands.h"

#include "gui/windows/menu_builder.h"
#include "model/devices/device_map.h"
#include "pages/project/object_menu_items.h"

namespace {

// Looks at direct children only and in their order; mappings inside nested folders are not found.
const DeviceMap* FirstChildMapping(const DatabaseObject& folder) {
  for (const DatabaseObject* child = folder.GetFirstChild(); child != nullptr; child = child->NextSibling())
    if (child->GetType() == ObjectType::DeviceMap) return static_cast<const DeviceMap*>(child);
  return nullptr;
}

// An index of 0 or more marks an instance; a plugin mapping with a negative index is not one.
bool IsPluginInstance(const DeviceMap* map) {
  return map != nullptr && map->GetKind() == DeviceMapKind::PluginFile && map->GetIndex() >= 0;
}

// Wider than IsPluginInstance: any kind except ReWire will do, so each plugin instance also passes
// here.
bool IsInstanceable(const DeviceMap* map) {
  return map != nullptr && map->GetKind() != DeviceMapKind::ReWire && map->GetIndex() >= 0;
}

}  // namespace

bool CanMakeNewInstance(const DatabaseObject& object) {
  if (object.GetType() == ObjectType::Folder) return IsInstanceable(FirstChildMapping(object));
  return object.GetType() == ObjectType::DeviceMap && IsInstanceable(static_cast<const DeviceMap*>(&object));
}

// Adds one object to the facts, which must start at zero for each selection. A folder whose first
// mapping is a plugin with index 0 adds to count, pluginInstances and instanceable but not to
// mappings, so alone it allows New Instance and greys New Copy.
void CountDeviceSelection(DeviceSelectionFacts& facts, const DatabaseObject& object) {
  ++facts.count;
  if (object.GetType() == ObjectType::Folder) {
    const DeviceMap* first = FirstChildMapping(object);
    if (IsPluginInstance(first)) ++facts.pluginInstances;
    if (IsInstanceable(first)) ++facts.instanceable;
  }
  if (object.GetType() != ObjectType::DeviceMap) return;
  const auto& map = static_cast<const DeviceMap&>(object);
  ++facts.mappings;
  if (map.IsMissing()) ++facts.missingPlugins;
  // Takes instrument plugins with a negative index, the very ones the instance tests refuse, so a
  // single mapping never allows both New Instance and New Multitimbral Instance.
  if (map.GetKind() == DeviceMapKind::PluginFile && map.GetIndex() < 0 && map.IsInstrument()) ++facts.multitimbralSources;
  if (IsPluginInstance(&map)) ++facts.pluginInstances;
  if (IsInstanceable(&map)) ++facts.instanceable;
}

void BuildDeviceContextMenu(MenuBuilder& menu, const DeviceSelectionFacts& facts) {
  using namespace device_command;
  menu.AddItemText(kNewCopy, L"New Copy...");
  menu.AddSeparator();
  menu.AddItemText(kNewInstance, L"New Instance");
  menu.AddItemText(kNewMultitimbral, L"New Multitimbral Instance");
  menu.AddItemText(kNewMultichannelInsert, L"New Multichannel Insert Mapping");
  menu.AddSeparator();
  AddObjectCommandItems(menu, kSearchMissingPluginsInFolder, L"Search for Missing Plugins in Folder...");

  // The making commands need exactly one selected object; the search below works on any number as
  // long as one plugin is missing.
  const bool one = facts.count == 1;
  menu.EnableItem(kNewCopy, one && facts.mappings == 1);
  menu.EnableItem(kNewMultitimbral, one && facts.multitimbralSources == 1);
  menu.EnableItem(kNewMultichannelInsert, one && facts.pluginInstances == 1);
  menu.EnableItem(kSearchMissingPluginsInFolder, facts.missingPlugins > 0);
  menu.EnableItem(kNewInstance, one && facts.instanceable == 1);
  GreyObjectCommandItems(menu, facts.count);
}

void BuildDeviceMenu(MenuBuilder& menu, const DeviceMenuFacts& facts,
                     const std::function<void(MenuBuilder&)>& addTemplates) {
  using namespace device_command;
  menu.AddItemText(kNewFolder, L"New &Folder...");
  menu.AddSeparator();
  menu.AddItemText(kNewBusInstance, L"Add New Bus Instance");
  menu.AddSeparator();
  menu.AddItemText(kUpdateAudioMidi, L"Update Audio and MIDI Mappings");
  menu.AddItemText(kUpdateReWire, L"Update ReWire Mappings");
  menu.AddSeparator();
  menu.AddItemText(kLoadDatabase, L"Load Plugin Database");
  menu.AddItemText(kBuildDatabase, L"Build and Load Plugin Database");
  menu.AddItemText(kUpdateDatabase, L"Update and Load Plugin Database");
  menu.AddSeparator();
  menu.BeginSubMenuText(L"Load Plugin Setup from Template");
  // Without a template function the submenu is still there, but empty.
  if (addTemplates) addTemplates(menu);
  menu.CloseSubMenu();
  menu.AddSeparator();
  menu.AddItemText(kImportPlugin, L"Import Plugin...");
  menu.AddItemText(kImportPluginFolder, L"Import Plugins from Folder...");
  menu.AddItemText(kImportHardwareDefinition, L"Import Hardware Definition...");
  menu.AddSeparator();
  menu.AddItemText(kSelectMissing, L"Select All Missing Plugins");
  menu.AddItemText(kSearchMissing, L"Search for Missing Plugins");
  menu.EnableItem(kUpdateReWire, facts.reWireHost);
  // Loading and updating need an existing database; building stays enabled so that one can be
  // made.
  menu.EnableItem(kLoadDatabase, !facts.databaseMissing);
  menu.EnableItem(kUpdateDatabase, !facts.databaseMissing);
  menu.EnableItem(kSelectMissing, facts.pluginMissing);
  menu.EnableItem(kSearchMissing, facts.pluginMissing);
}
