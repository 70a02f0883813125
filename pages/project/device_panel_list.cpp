/*
 * Keeps the panel's list rooted on the current project's device mappings and carries out the
 * choices of the Devices menu. Showing the panel connects refreshListener_ to the list's
 * subjectLost signal, whose thunk calls Refresh; hiding it cuts that link, and the next showing
 * catches up with a full Refresh. ShowDeviceMenu gathers facts, shows the menu and passes the
 * chosen id to the template loader, to ExecuteDeviceCommand or to RouteCommand, in that order.
 * Project reads here run under the shared lock, and adding a bus takes the exclusive one.
 */
#include "pages/project/device_panel_list.h"

#include "core/catalogue/text_catalogue.h"
#include "devices/audio/device_set_builder.h"
#include "gui/windows/popup_menu.h"
#include "model/devices/device_map.h"
#include "model/project/project.h"
#include "pages/project/device_commands.h"
#include "pages/project/object_list_services.h"
#include "pages/project/page_menu.h"
#include "pages/project/project_page.h"
#include "pages/project/project_page_services.h"

namespace {

constexpr std::uint32_t kDeviceLabelTextId = 65610;  // project.devicemenu.label

std::wstring DeviceLabel() {
  std::wstring text = GetText(kDeviceLabelTextId);
  return text.empty() ? L"Devices" : text;
}

// Only plug-in and ReWire mappings count, so a missing audio or MIDI interface does not make this
// true. It takes no lock itself; the caller must hold the project lock during the walk.
bool HasMissingPlugin(const DatabaseObject& project) {
  for (const DatabaseObject* o = project.FindFirst(ObjectType::DeviceMap); o != nullptr;
       o = DatabaseObject::FindNext(&project, o))
    if (static_cast<const DeviceMap*>(o)->IsPluginOrReWire() && o->IsMissing()) return true;
  return false;
}

// The next bus number: one above the highest of the project's buses.
std::int32_t NextBusNumber(const DatabaseObject& project) {
  std::int32_t next = 0;
  for (const DatabaseObject* o = project.FindFirst(ObjectType::DeviceMap); o != nullptr;
       o = DatabaseObject::FindNext(&project, o)) {
    const auto* map = static_cast<const DeviceMap*>(o);
    // Gaps are not filled: buses with indices 0 and 3 raise next to 1 and then 4, so 4 is returned
    // although 1 and 2 are free. Without a bus the result stays 0.
    if (map->IsBus()) next = std::max(next, map->GetIndex() + 1);
  }
  return next;
}

}  // namespace

DevicePanelList::DevicePanelList(const ProjectPageEnvironment& environment)
    : ProjectPanel(environment, std::make_unique<DeviceMapList>(), kMenuButtonId, DeviceLabel()) {
  id = kElementId;
}

DevicePanelList::~DevicePanelList() {
  // The callback holds a bare pointer to this panel, so neither a connection nor a queued call may
  // outlive it.
  refreshListener_.DisconnectFromAll();
  refreshListener_.CancelPending();
}

void DevicePanelList::OnShown(bool shown) {
  // Cut the link whichever way the panel goes: a second showing in a row then does not connect
  // twice, and a hidden panel runs no leftover refresh.
  refreshListener_.DisconnectFromAll();
  refreshListener_.CancelPending();
  if (!shown) return;
  refreshListener_.ConnectTo(Devices().subjectLost);
  Refresh();
}

void DevicePanelList::Refresh() {
  DatabaseObject* root = nullptr;
  bool rooted = false;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    ProjectPage* page = FindEnclosingProjectPage(this);
    Project* project = page != nullptr ? page->GetProject() : nullptr;
    if (project == nullptr) return;
    root = project->FindDevicesFolder();
    if (root == nullptr) root = project;
    // The same root only has its rows rebuilt. A new root also sets rooted, so the folders of
    // missing plug-ins are opened once per re-rooting and not at each refresh.
    if (List().SubjectObject() == root) {
      List().RefreshRows();
    } else {
      List().SetObject(hold, root);
      rooted = true;
    }
  }
  // Runs after the block above has released the shared lock.
  if (rooted) ExpandFoldersOfMissing(*root, ObjectType::DeviceMap);
  OnListSelectionChanged();
}

void DevicePanelList::ShowDeviceMenu() {
  FocusList();
  // These facts come from the services, not from the project, so they are gathered before the lock
  // is taken; pluginMissing needs the project and is added under it.
  DeviceMenuFacts facts = MenuFacts();
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    const DatabaseObject* project = List().SubjectProject();
    if (project == nullptr) return;
    facts.pluginMissing = HasMissingPlugin(*project);
  }
  const DeviceMenuServices* s = MenuServices();
  const auto addTemplates = [s](MenuBuilder& menu) {
    if (s != nullptr && s->addTemplateItems)
      s->addTemplateItems(menu, device_command::kFirstTemplate, device_command::kTemplateCount);
  };
  const int chosen =
      ShowPageMenu(MenuButton(), [&facts, &addTemplates](PopupMenu& menu) { BuildDeviceMenu(menu, facts, addTemplates); });
  // Template items occupy kTemplateCount ids from kFirstTemplate up: kFirstTemplate + 2 gives
  // index 2, while kFirstTemplate + kTemplateCount is already outside and is treated as a command.
  // An id of 0 means that nothing was chosen.
  const int templateIndex = chosen - device_command::kFirstTemplate;
  if (templateIndex >= 0 && templateIndex < device_command::kTemplateCount)
    LoadTemplateSetup(templateIndex);
  else if (chosen != 0 && !ExecuteDeviceCommand(chosen))
    RouteCommand(chosen);
}

bool DevicePanelList::ExecuteDeviceCommand(int commandId) {
  switch (commandId) {
    case device_command::kNewFolder:
      NewFolder();
      return true;
    case device_command::kNewBusInstance:
      NewBusInstance();
      return true;
    case device_command::kSelectMissing:
      List().SelectMissingPlugins();
      return true;
    case device_command::kSearchMissing:
      SearchMissingPlugins();
      return true;
    default:
      return ExecuteDeviceSetupCommand(commandId);
  }
}

void DevicePanelList::NewFolder() {
  ProjectPanel::NewFolder([](LockToken& token, DatabaseObject& project) {
    return static_cast<Project&>(project).GetDevicesFolder(token);
  });
  // A Devices folder made just now becomes the list's root.
  Refresh();
}

void DevicePanelList::NewBusInstance() {
  // The number is worked out and used under one exclusive lock, so no other bus can take it in
  // between.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  auto* project = static_cast<Project*>(List().SubjectProject());
  if (project == nullptr) return;
  if (DeviceMap* send = DeviceSetBuilder::AddBusInstance(*project, hold, NextBusNumber(*project))) {
    List().SelectObject(send);
    SelectFocusRowWhenNoneIs();
  }
}

void DevicePanelList::SearchMissingPlugins() {
  const ObjectListServices* services = Services();
  if (services == nullptr || !services->searchProjectMissingPlugins) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (DatabaseObject* project = List().SubjectProject()) services->searchProjectMissingPlugins(hold, *project);
}
