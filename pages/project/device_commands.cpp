#include "pages/project/device_commands.h"

#include "gui/windows/menu_builder.h"
#include "pages/project/object_menu_items.h"

using namespace device_command;

void BuildDeviceContextMenu(MenuBuilder& menu, const DeviceSelectionFacts& facts) {
  menu.AddItemText(kNewCopy, L"New Copy...");
  menu.AddSeparator();
  menu.AddItemText(kNewInstance, L"New Instance");
  menu.AddItemText(kNewMultitimbral, L"New Multitimbral Instance");
  menu.AddItemText(kNewMultichannelInsert, L"New Multichannel Insert Mapping");
  menu.AddSeparator();
  AddObjectCommandItems(menu, kSearchMissingPluginsInFolder, L"Search for Missing Plugins in Folder...");

  // A copy is made of one mapping. The searches and new instances wait for
  // the services that do them (the instance and plug-in search).
  menu.EnableItem(kNewCopy, facts.count == 1 && facts.mappings == 1);
  for (const int id : {kSearchMissingPluginsInFolder, kNewInstance, kNewMultitimbral, kNewMultichannelInsert})
    menu.EnableItem(id, false);
  GreyObjectCommandItems(menu, facts.count);
}

void BuildDeviceMenu(MenuBuilder& menu, bool pluginMissing) {
  menu.AddItemText(kNewFolder, L"New &Folder...");
  menu.AddSeparator();
  menu.AddItemText(kNewBusInstance, L"Add New Bus Instance");
  menu.AddSeparator();
  menu.AddItemText(kSelectMissing, L"Select All Missing Plugins");
  menu.EnableItem(kSelectMissing, pluginMissing);
}
