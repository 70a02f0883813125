#pragma once
// The right panel of a project page: the "Devices" menu button above the
// list of the project's device mappings. The list is rooted on the
// project's Devices folder, again whenever the folder it shows is
// replaced; it opens the folders that hold mappings whose plug-ins are
// missing.

#include <functional>

#include "pages/project/device_commands.h"
#include "pages/project/device_map_list.h"
#include "pages/project/project_panel.h"

struct DeviceMenuServices;
class Project;

class DevicePanelList : public ProjectPanel {
 public:
  static constexpr std::int32_t kElementId = 65608;     // project.devicepanel
  static constexpr std::int32_t kMenuButtonId = 65609;  // project.devicemenu

  explicit DevicePanelList(const ProjectPageEnvironment& environment);
  ~DevicePanelList() override;

  DeviceMapList& Devices() { return static_cast<DeviceMapList&>(List()); }

  void OnShown(bool shown) override;

  // Roots the list on the page's project's Devices folder (the project
  // without one), or rebuilds its rows.
  void Refresh();
  void ShowDeviceMenu();
  void ShowMenu() override { ShowDeviceMenu(); }
  // The plug-in set-up of project template i, after the question.
  void LoadTemplateSetup(int index);
  // New Folder, Add New Bus Instance, the mapping updates, the plug-in
  // database commands, Select All Missing Plugins and Search for Missing
  // Plugins; false for other ids.
  bool ExecuteDeviceCommand(int commandId);

 private:
  static void RefreshThunk(void* self) { static_cast<DevicePanelList*>(self)->Refresh(); }
  void NewFolder();
  void NewBusInstance();
  void SearchMissingPlugins();
  // The set-up commands (device_setup_commands.cpp); false for other ids.
  bool ExecuteDeviceSetupCommand(int commandId);
  DeviceMenuFacts MenuFacts() const;
  const DeviceMenuServices* MenuServices() const;
  bool Confirm(const wchar_t* caption, const wchar_t* text, bool warning) const;
  // Under the exclusive lock, on the list's project.
  void ChangeProjectSetup(const std::function<void(LockToken&, Project&)>& change);

  SignalCallback refreshListener_{this, &RefreshThunk};
};
