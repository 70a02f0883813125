// The device panel beside the content panel on a saved project's page: its
// list rooted on the Devices folder, the folders of missing plug-ins
// opened, New Folder making the Devices folder, the menu's greying and Tab
// between the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "pages/project/content_panel.h"
#include "pages/project/device_commands.h"
#include "pages/project/device_panel_list.h"
#include "pages/project/project_page.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/model_fixtures.h"

namespace {

using tarvik_test::Owned;

ProjectPageEnvironment Environment(const ProjectPageServices* services) {
  ProjectPageEnvironment env;
  env.buttonSize = [] { return 21; };
  env.scale = [] { return 1.0; };
  env.services = services;
  return env;
}

class DevicePanelListTest : public tarvik_test::ModelTest {
 protected:
  DevicePanelListTest() { project->SetFilePath(token, L"C:\\Projects\\Song\\Song.tvk"); }
  ~DevicePanelListTest() override {
    SignalQueue::DeliverPending();
    if (!token.IsHeld()) token.AcquireExclusive();
  }

  template <class T>
  T* Add(T* object, DatabaseObject& parent, const wchar_t* name) {
    object->AttachChild(token, parent, nullptr);
    object->SetName(token, name);
    return object;
  }

  void Show() {
    page.SetRect({0, 0, 1000, 700});
    token.Release();
    page.SetShown(true);
    page.OnResized();
    SignalQueue::DeliverPending();
  }

  DevicePanelList& Panel() { return *page.Panels().Devices(); }

  std::vector<std::wstring> Rows() {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    std::vector<std::wstring> rows;
    for (const ListRow& r : Panel().List().list.Rows())
      rows.push_back(static_cast<DatabaseObject*>(r.data)->GetName());
    return rows;
  }

  Owned<Project> project{new Project()};
  ProjectPageServices services;
  ProjectPageEnvironment env = Environment(&services);
  ProjectPage page{project.get(), env};
};

TEST_F(DevicePanelListTest, TheListShowsTheDevicesFoldersMappingsAndOpensTheFoldersOfMissingPlugins) {
  DatabaseObject* devices = Add(new Folder(), *project, L"Devices");
  Add(new DeviceMap(), *devices, L"Piano");
  Add(new DeviceDefinition(), *devices, L"Piano definition");
  Add(new Preset(), *devices, L"State");
  DatabaseObject* a = Add(new Folder(), *devices, L"A");
  DatabaseObject* b = Add(new Folder(), *a, L"B");
  DatabaseObject* c = Add(new Folder(), *b, L"C");
  auto* gone = Add(new DeviceMap(), *c, L"Gone");
  gone->SetPluginFile(token, L"C:\\Gone\\Gone.dll", 1234, -1);
  ASSERT_TRUE(gone->IsMissing());
  Add(new Folder(), *devices, L"Empty");
  Show();
  ASSERT_NE(page.Panels().Devices(), nullptr);
  EXPECT_EQ(Panel().id, 65608);
  EXPECT_EQ(Panel().List().SubjectObject(), devices);
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Piano", L"A", L"B", L"C", L"Gone", L"Empty"}));
}

TEST_F(DevicePanelListTest, NewFolderMakesTheDevicesFolderOfAProjectWithoutOne) {
  Show();
  EXPECT_EQ(Panel().List().SubjectObject(), project.get());
  EXPECT_TRUE(Rows().empty());
  bool accept = false;
  services.objectLists.editProperties = [&](const ObjectRef&, const ObjectRef&) { return accept; };
  EXPECT_TRUE(Panel().ExecuteDeviceCommand(device_command::kNewFolder));
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    EXPECT_EQ(project->FindDevicesFolder(), nullptr) << "cancelled: nothing made";
  }
  accept = true;
  EXPECT_TRUE(Panel().ExecuteDeviceCommand(device_command::kNewFolder));
  EXPECT_FALSE(Panel().ExecuteDeviceCommand(device_command::kImportPlugin));
  SignalQueue::DeliverPending();
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  DatabaseObject* devices = project->FindDevicesFolder();
  ASSERT_NE(devices, nullptr);
  ASSERT_NE(devices->GetFirstChild(), nullptr);
  EXPECT_EQ(devices->GetFirstChild()->GetName(), L"New folder");
  EXPECT_EQ(Panel().List().SubjectObject(), devices);
}

TEST_F(DevicePanelListTest, NewCopyEditsACopyAndPutsItBelowItsMappingOnlyOnOk) {
  DatabaseObject* devices = Add(new Folder(), *project, L"Devices");
  DatabaseObject* synth = Add(new DeviceMap(), *devices, L"Synth");
  Add(new DeviceMap(), *devices, L"Other");
  Show();
  bool accept = false;
  std::vector<std::wstring> edited;
  services.objectLists.editProperties = [&](const ObjectRef&, const ObjectRef& object) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    const auto* copy = static_cast<const DatabaseObject*>(object.Get());
    edited.push_back(copy->GetParent() == nullptr ? copy->GetName() : L"attached");
    return accept;
  };
  Panel().Devices().SelectObject(synth);
  EXPECT_TRUE(Panel().Devices().ExecuteCommand(device_command::kNewCopy, nullptr));
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Synth", L"Other"})) << "cancelled: nothing added";
  accept = true;
  EXPECT_TRUE(Panel().Devices().ExecuteCommand(device_command::kNewCopy, nullptr));
  SignalQueue::DeliverPending();
  EXPECT_EQ(edited, (std::vector<std::wstring>{L"Synth Copy", L"Synth Copy"})) << "edited before it is added";
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Synth", L"Synth Copy", L"Other"}));
}

TEST_F(DevicePanelListTest, TwoSelectedObjectsGreyPropertiesAndStickieButNotSort) {
  struct Case {
    DeviceSelectionFacts facts;
    bool sortGreyed, propertiesGreyed, searchGreyed, copyGreyed;
  } cases[] = {
      {{1, 0, 1}, true, false, true, false},
      {{1, 0, 0}, true, false, true, true},  // a folder
      {{2, 0, 2}, false, true, true, true},
  };
  for (const Case& c : cases) {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      BuildDeviceContextMenu(menu, c.facts);
    }
    const auto greyed = [&](int id) {
      return std::find(sink.log.begin(), sink.log.end(), L"1:grey " + std::to_wstring(id)) != sink.log.end();
    };
    EXPECT_EQ(greyed(device_command::kSortAlphabetically), c.sortGreyed);
    EXPECT_EQ(greyed(device_command::kProperties), c.propertiesGreyed);
    EXPECT_EQ(greyed(device_command::kStickieNote), c.propertiesGreyed);
    EXPECT_EQ(greyed(device_command::kSearchMissingPluginsInFolder), c.searchGreyed);
    EXPECT_EQ(greyed(device_command::kNewCopy), c.copyGreyed);
    EXPECT_FALSE(greyed(device_command::kDelete));
  }
}

TEST_F(DevicePanelListTest, TabMovesTheFocusBetweenTheListsButARepeatDoesNot) {
  Show();
  DevicePanel& panels = page.Panels();
  page.SetChainFocused(true);
  panels.Content()->List().list.SetFocus();
  ASSERT_TRUE(panels.Content()->IsFocused());
  EXPECT_TRUE(panels.OnKey(0x09, 0));
  EXPECT_TRUE(panels.Devices()->IsFocused());
  EXPECT_FALSE(panels.Content()->IsFocused());
  EXPECT_FALSE(panels.OnKey(0x09, 8));
  EXPECT_TRUE(panels.Devices()->IsFocused());
  EXPECT_TRUE(panels.OnKey(0x09, 1));
  EXPECT_TRUE(panels.Content()->IsFocused());
  EXPECT_FALSE(panels.OnKey(0x41, 0));
}

}  // namespace

TEST_F(DevicePanelListTest, DeletingAMappingKeepsItsDefinitionAndTheUserPresetsBesideIt) {
  DatabaseObject* devices = Add(new Folder(), *project, L"Devices");
  auto* piano = Add(new DeviceMap(), *devices, L"Piano");
  auto* definition = Add(new DeviceDefinition(), *devices, L"Piano definition");
  piano->SetDeviceDefinition(token, definition);
  Add(new Preset(), *definition, L"My sound");
  Add(new DeviceMap(), *devices, L"Organ");
  Show();
  std::vector<std::wstring> asked;
  services.objectLists.askDelete = [&](const std::wstring& caption, const std::wstring&) {
    asked.push_back(caption);
    return true;
  };
  ListControl& rows = Panel().List().list;
  ASSERT_EQ(Rows(), (std::vector<std::wstring>{L"Piano", L"Organ"}));
  rows.SetCurrentRow(0);
  rows.SetRowState(0, true, true);
  EXPECT_TRUE(Panel().List().OnKey(0x2E, 0));
  SignalQueue::DeliverPending();
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"Delete 'Piano'"}));
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Organ"}));
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  std::vector<std::wstring> left;
  for (DatabaseObject* child = devices->GetFirstChild(); child; child = child->NextSibling())
    left.push_back(child->GetName());
  EXPECT_EQ(left, (std::vector<std::wstring>{L"Piano definition", L"Organ"}));
  ASSERT_EQ(definition->GetChildCount(), 1);
  EXPECT_EQ(definition->GetFirstChild()->GetName(), L"My sound");
}
