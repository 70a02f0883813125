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
#include "pages/project/device_map_copies.h"
#include "pages/project/device_menu_services.h"
#include "pages/project/device_panel_list.h"
#include "pages/project/project_page.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/model_fixtures.h"

namespace {

using tarvik_test::Owned;

// Whether the menu built holds the line.
bool Logged(const RecordingMenuSink& sink, const std::wstring& line) {
  // Compares whole lines, the menu's number in front included, so an item in a sub-menu does not
  // match a line asked for in menu 1.
  return std::find(sink.log.begin(), sink.log.end(), line) != sink.log.end();
}

// Only the address of the services goes in, so they must outlive the page, and callbacks that a
// test assigns later still take effect.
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
  // Show is what releases the token, and a test that never calls it comes here with the token
  // still held; acquiring is therefore conditional. The members go after this body, with the lock
  // held.
  ~DevicePanelListTest() override {
    SignalQueue::DeliverPending();
    if (!token.IsHeld()) token.AcquireExclusive();
  }

  // Attaches at the end of the parent's children and returns the object in its own type, so calls
  // can be chained. It works under the fixture's token, so the tree has to be complete before
  // Show.
  template <class T>
  T* Add(T* object, DatabaseObject& parent, const wchar_t* name) {
    object->AttachChild(token, parent, nullptr);
    object->SetName(token, name);
    return object;
  }

  // Gives up the token, then shows the page and lets the queued signals run, so that the device
  // list is built when it returns. Trees with missing plug-ins must be ready by now, as their
  // folders are opened in this step.
  void Show() {
    page.SetRect({0, 0, 1000, 700});
    token.Release();
    page.SetShown(true);
    page.OnResized();
    SignalQueue::DeliverPending();
  }

  DevicePanelList& Panel() { return *page.Panels().Devices(); }

  // Takes a shared lock of its own and names the rows on show. Definitions and presets do not
  // appear here; tests that care about them walk the children of Devices instead.
  std::vector<std::wstring> Rows() {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    std::vector<std::wstring> rows;
    for (const ListRow& r : Panel().List().list.Rows())
      rows.push_back(static_cast<DatabaseObject*>(r.data)->GetName());
    return rows;
  }

  // Declared in the order of use: the environment needs the services' address, and the page needs
  // the project and the environment.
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
  // The file does not exist, which makes the mapping missing; -1 is the index of a mapping without
  // an instance. The check below makes sure of the missing state, without which the opened folders
  // would prove nothing.
  gone->SetPluginFile(token, L"C:\\Gone\\Gone.dll", 1234, -1);
  ASSERT_TRUE(gone->IsMissing());
  Add(new Folder(), *devices, L"Empty");
  Show();
  ASSERT_NE(page.Panels().Devices(), nullptr);
  EXPECT_EQ(Panel().id, 65608);
  EXPECT_EQ(Panel().List().SubjectObject(), devices);
  // Eight objects lie below Devices and six are rows: the definition and the preset are left out.
  // Gone is visible three folders deep because A, B and C were all opened for it.
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Piano", L"A", L"B", L"C", L"Gone", L"Empty"}));
}

TEST_F(DevicePanelListTest, NewFolderMakesTheDevicesFolderOfAProjectWithoutOne) {
  Show();
  // With no Devices folder the list falls back to the project itself, and has no rows.
  EXPECT_EQ(Panel().List().SubjectObject(), project.get());
  EXPECT_TRUE(Rows().empty());
  bool accept = false;
  services.objectLists.editProperties = [&](const ObjectRef&, const ObjectRef&) { return accept; };
  EXPECT_TRUE(Panel().ExecuteDeviceCommand(device_command::kNewFolder));
  {
    // The guard sits in a block of its own so that the lock is free again before the next command
    // changes the project.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    EXPECT_EQ(project->FindDevicesFolder(), nullptr) << "cancelled: nothing made";
  }
  accept = true;
  EXPECT_TRUE(Panel().ExecuteDeviceCommand(device_command::kNewFolder));
  // The panel leaves this id to others, and says so with false.
  EXPECT_FALSE(Panel().ExecuteDeviceCommand(device_command::kImportPlugin));
  SignalQueue::DeliverPending();
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  DatabaseObject* devices = project->FindDevicesFolder();
  ASSERT_NE(devices, nullptr);
  ASSERT_NE(devices->GetFirstChild(), nullptr);
  // The dialog stub names nothing, so this is the name the folder had before it was offered.
  EXPECT_EQ(devices->GetFirstChild()->GetName(), L"New folder");
  // One accepted command made two folders, Devices and the new one inside it, and the list moved
  // its root from the project to Devices.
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
    // A copy that was already in the tree would be recorded as "attached", so the names expected
    // below also prove that it had no parent during the dialog.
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
  // The copy stands between its source and Other, so it was inserted after the source and not
  // added at the end.
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Synth", L"Synth Copy", L"Other"}));
}

TEST_F(DevicePanelListTest, TwoSelectedObjectsGreyPropertiesAndStickieButNotSort) {
  // The first figure of the facts is the number of selected objects. Going from one to two swaps
  // the greying of Sort and Properties, and New Copy is free only in the first row, for a single
  // mapping.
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
    const auto greyed = [&](int id) { return Logged(sink, L"1:grey " + std::to_wstring(id)); };
    EXPECT_EQ(greyed(device_command::kSortAlphabetically), c.sortGreyed);
    EXPECT_EQ(greyed(device_command::kProperties), c.propertiesGreyed);
    EXPECT_EQ(greyed(device_command::kStickieNote), c.propertiesGreyed);
    EXPECT_EQ(greyed(device_command::kSearchMissingPluginsInFolder), c.searchGreyed);
    EXPECT_EQ(greyed(device_command::kNewCopy), c.copyGreyed);
    // Delete stays enabled for each of these selections.
    EXPECT_FALSE(greyed(device_command::kDelete));
  }
}

TEST_F(DevicePanelListTest, TabMovesTheFocusBetweenTheListsButARepeatDoesNot) {
  Show();
  DevicePanel& panels = page.Panels();
  // The page has to count as focused before its lists can take the focus, and the ASSERT below
  // confirms the starting point for the key presses.
  page.SetChainFocused(true);
  panels.Content()->List().list.SetFocus();
  ASSERT_TRUE(panels.Content()->IsFocused());
  // 0x09 is Tab. With two lists a step forward and a step back, flag 1 for Shift, both land on the
  // other list. Flag 8 marks a repeated key: it is not consumed and the focus stays, so holding
  // Tab does not flicker between the lists.
  EXPECT_TRUE(panels.OnKey(0x09, 0));
  EXPECT_TRUE(panels.Devices()->IsFocused());
  EXPECT_FALSE(panels.Content()->IsFocused());
  EXPECT_FALSE(panels.OnKey(0x09, 8));
  EXPECT_TRUE(panels.Devices()->IsFocused());
  EXPECT_TRUE(panels.OnKey(0x09, 1));
  EXPECT_TRUE(panels.Content()->IsFocused());
  // 0x41 is the letter A, which the container does not handle.
  EXPECT_FALSE(panels.OnKey(0x41, 0));
}

}  // namespace

TEST_F(DevicePanelListTest, DeletingAMappingKeepsItsDefinitionAndTheUserPresetsBesideIt) {
  DatabaseObject* devices = Add(new Folder(), *project, L"Devices");
  auto* piano = Add(new DeviceMap(), *devices, L"Piano");
  auto* definition = Add(new DeviceDefinition(), *devices, L"Piano definition");
  // After the delete no mapping uses this definition any more. What keeps it is the user preset
  // below; an unused definition without one would be purged along with the mapping.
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
  // Walks the tree and not the rows, because the list does not show definitions.
  for (DatabaseObject* child = devices->GetFirstChild(); child; child = child->NextSibling())
    left.push_back(child->GetName());
  EXPECT_EQ(left, (std::vector<std::wstring>{L"Piano definition", L"Organ"}));
  // Stops the test if the preset is gone, as the next line reads the first child.
  ASSERT_EQ(definition->GetChildCount(), 1);
  EXPECT_EQ(definition->GetFirstChild()->GetName(), L"My sound");
}

namespace {

// Devices
//   Synth definition
//   Synth            plug-in instrument without an instance
//   Synth (#1)       instance 0
//   FX 1             folder
//     Synth (#2)     instance 1, inputs 1-2
//     Synth (#2) B   instance 1, inputs 3-4
//   Other
class DeviceCopiesTest : public DevicePanelListTest {
 protected:
  // The definition is made before the plug-ins because Plugin links each mapping to it. Show comes
  // last, since it releases the token that the setters and Add still need.
  DeviceCopiesTest() {
    devices = Add(new Folder(), *project, L"Devices");
    definition = Add(new DeviceDefinition(), *devices, L"Synth definition");
    synth = Plugin(*devices, L"Synth", -1);
    synth->SetInstrument(token, true);
    Plugin(*devices, L"Synth (#1)", 0);
    fx = Add(new Folder(), *devices, L"FX 1");
    second = Plugin(*fx, L"Synth (#2)", 1);
    second->SetAudioInputChannels(token, channel_layout::kStereo, 0);
    // The offset counts channels from 0, so 2 with a stereo layout means inputs 3-4, next to the
    // pair at 0 of the mapping before it.
    Plugin(*fx, L"Synth (#2) B", 1)->SetAudioInputChannels(token, channel_layout::kStereo, 2);
    Add(new DeviceMap(), *devices, L"Other");
    Show();
  }

  // All mappings share the definition, the path and the id 77, so they count as one plug-in and
  // differ by index: -1 for no instance, otherwise the instance from 0. The number in a name is
  // one higher, so "Synth (#2)" has index 1.
  DeviceMap* Plugin(DatabaseObject& parent, const wchar_t* name, std::int32_t index) {
    auto* map = Add(new DeviceMap(), parent, name);
    map->SetDeviceDefinition(token, definition);
    map->SetPluginFile(token, L"C:\\Plugins\\Synth.dll", 77, index);
    return map;
  }

  // Direct children only, in tree order and of every type. It takes no lock, so the caller has to
  // hold one.
  static std::vector<std::wstring> Names(const DatabaseObject& parent) {
    std::vector<std::wstring> names;
    for (const DatabaseObject* child = parent.GetFirstChild(); child; child = child->NextSibling())
      names.push_back(child->GetName());
    return names;
  }

  // Null until the constructor's body fills them in, which is after the base fixture with the
  // project and the page is complete.
  DatabaseObject* devices = nullptr;
  DeviceDefinition* definition = nullptr;
  DeviceMap* synth = nullptr;
  DatabaseObject* fx = nullptr;
  DeviceMap* second = nullptr;
};

TEST_F(DeviceCopiesTest, AMultitimbralInstanceIsAFolderWithTheAudioMappingAndSixteenMidiChannels) {
  Panel().Devices().SelectObject(synth);
  EXPECT_TRUE(Panel().Devices().ExecuteCommand(device_command::kNewMultitimbral, nullptr));
  SignalQueue::DeliverPending();
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  // The new folder is placed right behind the mapping it was made from.
  DatabaseObject* folder = synth->NextSibling();
  ASSERT_NE(folder, nullptr);
  ASSERT_EQ(folder->GetType(), ObjectType::Folder);
  // Instances 0 and 1 are taken, so the new one has index 2 and is named #3.
  EXPECT_EQ(folder->GetName(), L"Synth #3") << "after instances 0 and 1";
  EXPECT_EQ(Panel().List().CurrentObject(), folder);
  const std::vector<std::wstring> names = Names(*folder);
  // One audio mapping and sixteen for MIDI, with the audio one first and the MIDI numbers padded
  // to two digits.
  ASSERT_EQ(names.size(), 17u);
  EXPECT_EQ(names[0], L"Synth #3");
  EXPECT_EQ(names[1], L"Synth #3 MIDI 01");
  EXPECT_EQ(names[16], L"Synth #3 MIDI 16");
  int channel = 0;
  for (const DatabaseObject* o = folder->GetFirstChild(); o; o = o->NextSibling()) {
    const auto* map = static_cast<const DeviceMap*>(o);
    EXPECT_EQ(map->GetIndex(), 2) << map->GetName();
    EXPECT_EQ(map->GetDevicePath(), L"C:\\Plugins\\Synth.dll");
    EXPECT_EQ(map->GetPluginId(), 77);
    // The audio mapping shares the index, path and id checked above but has no channel of its own,
    // so it is skipped from here on.
    if (o == folder->GetFirstChild()) continue;
    EXPECT_EQ(map->GetDeviceDefinition(), definition);
    EXPECT_TRUE(map->IsInstrument());
    EXPECT_TRUE(map->FiltersOnChannel());
    EXPECT_FALSE(map->IsThru());
    // Channels count from 0 in the order of the children: "MIDI 01" has channel 0 and "MIDI 16"
    // channel 15, for input and output alike.
    EXPECT_EQ(map->GetInputChannel(), channel);
    EXPECT_EQ(map->GetOutputChannel(), channel);
    ++channel;
  }
}

TEST_F(DeviceCopiesTest, AMultichannelInsertSpansTheInstancesChannelsAfterItsFolder) {
  // A mapping with an instance is no multitimbral source, one without is
  // no insert source: nothing happens.
  Panel().Devices().SelectObject(second);
  // Both commands report that they were handled although their source does not fit; the unchanged
  // names below show that they had no effect.
  EXPECT_TRUE(Panel().Devices().ExecuteCommand(device_command::kNewMultitimbral, nullptr));
  Panel().Devices().SelectObject(synth);
  EXPECT_TRUE(Panel().Devices().ExecuteCommand(device_command::kNewMultichannelInsert, nullptr));
  {
    // Scoped, so that the shared lock is given back before the next command inserts a mapping.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    EXPECT_EQ(Names(*devices), (std::vector<std::wstring>{L"Synth definition", L"Synth", L"Synth (#1)", L"FX 1",
                                                          L"Other"}));
  }
  // The folder stands for its first mapping.
  Panel().Devices().SelectObject(fx);
  EXPECT_TRUE(Panel().Devices().ExecuteCommand(device_command::kNewMultichannelInsert, nullptr));
  SignalQueue::DeliverPending();
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  // The insert is named "Synth", with the instance part of "Synth (#2)" cut off, and stands after
  // the FX 1 folder, not in it.
  ASSERT_EQ(Names(*devices), (std::vector<std::wstring>{L"Synth definition", L"Synth", L"Synth (#1)", L"FX 1",
                                                        L"Synth", L"Other"}));
  const auto* made = static_cast<const DeviceMap*>(fx->NextSibling());
  EXPECT_EQ(made->GetFirstInputChannel(), 0);
  // The instance's mappings cover channels 0-1 and 2-3. Together they span four channels from 0: a
  // count of 4 in the upper bits and 15, the four lowest bits set, below.
  EXPECT_EQ(made->GetInputLayout(), (ChannelLayout(4) << 24 | 15));
  // The insert takes over the plug-in's path but not the instance it was made from.
  EXPECT_EQ(made->GetIndex(), -1);
  EXPECT_EQ(made->GetDevicePath(), L"C:\\Plugins\\Synth.dll");
  EXPECT_EQ(Panel().List().CurrentObject(), made);
}

TEST_F(DeviceCopiesTest, ANewInstanceNumbersCopiesOfTheInstancesMappingsInAFolderOfTheirOwn) {
  DatabaseObject* first = synth->NextSibling();
  Panel().Devices().SelectObject(first);
  EXPECT_TRUE(Panel().Devices().ExecuteCommand(device_command::kNewInstance, nullptr));
  SignalQueue::DeliverPending();
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  // The folder goes directly behind the selected mapping, before FX 1, and is named after the new
  // instance.
  EXPECT_EQ(Names(*devices), (std::vector<std::wstring>{L"Synth definition", L"Synth", L"Synth (#1)", L"Synth (#3)",
                                                        L"FX 1", L"Other"}));
  DatabaseObject* folder = first->NextSibling();
  ASSERT_EQ(folder->GetType(), ObjectType::Folder);
  // Instance 0 has a single mapping, so the folder holds a single copy.
  EXPECT_EQ(Names(*folder), (std::vector<std::wstring>{L"Synth (#3)"}));
  EXPECT_EQ(static_cast<const DeviceMap*>(folder->GetFirstChild())->GetIndex(), 2) << "after instances 0 and 1";
  EXPECT_EQ(Panel().List().CurrentObject(), folder);
}

// Spaces before the bracket go with the part that is cut, and only the last part is cut, so "A
// (#1) (#2)" keeps its "(#1)". A hash without a bracket stays, and a name that is nothing but the
// part becomes empty.
TEST(DeviceMapCopies, TheInstancePartIsCutFromTheLastHashAfterABracket) {
  const struct {
    const wchar_t* name;
    const wchar_t* cut;
  } cases[] = {
      {L"Synth (#2)", L"Synth"},  {L"Synth   (#12)", L"Synth"}, {L"Synth", L"Synth"},
      {L"A (#1) (#2)", L"A (#1)"}, {L"No #3", L"No #3"},          {L"(#1)", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutInstancePart(c.name), c.cut) << c.name;
}

TEST(DeviceContextMenu, TheCopiesAreOfferedForTheirSourcesOnly) {
  // The three flags say what is offered, so the checks below negate them. The second and third row
  // differ just in their third figure and offer the same, so a folder is treated like a mapping of
  // its instance. In the last row nothing is offered despite its other figures, because two
  // objects are selected.
  struct Case {
    DeviceSelectionFacts facts;
    bool multitimbral, insert, instance;
  } cases[] = {
      {{1, 0, 1, 1, 0, 0}, true, false, false},
      {{1, 0, 1, 0, 1, 1}, false, true, true},
      {{1, 0, 0, 0, 1, 1}, false, true, true},  // a folder of an instance
      {{1, 0, 1, 0, 0, 1}, false, false, true},  // a bus or an interface port
      {{2, 0, 2, 1, 1, 2}, false, false, false},
  };
  for (const Case& c : cases) {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      BuildDeviceContextMenu(menu, c.facts);
    }
    const auto greyed = [&](int id) { return Logged(sink, L"1:grey " + std::to_wstring(id)); };
    EXPECT_EQ(greyed(device_command::kNewMultitimbral), !c.multitimbral);
    EXPECT_EQ(greyed(device_command::kNewMultichannelInsert), !c.insert);
    EXPECT_EQ(greyed(device_command::kNewInstance), !c.instance);
  }
}

TEST_F(DevicePanelListTest, TheMissingPluginSearchesLookInTheChosenFolderOrTheScanFolders) {
  DatabaseObject* devices = Add(new Folder(), *project, L"Devices");
  auto* gone = Add(new DeviceMap(), *devices, L"Gone");
  gone->SetPluginFile(token, L"C:\\Gone\\Gone.dll", 1234, -1);
  Add(new DeviceMap(), *devices, L"Here");
  Show();
  std::vector<std::wstring> browsed;
  std::wstring chosen;
  // One entry for each search: the names of the objects handed over and the folder to look in.
  std::vector<std::pair<std::vector<std::wstring>, std::wstring>> searched;
  int projectSearches = 0;
  ObjectListServices& s = services.objectLists;
  s.pluginBrowsePath = [] { return std::wstring(L"C:\\Plugins"); };
  s.browseFolder = [&](const std::wstring& title, const std::wstring& start) {
    browsed.push_back(title + L" @ " + start);
    return chosen;
  };
  s.searchMissingPlugins = [&](const std::vector<DatabaseObject*>& objects, const std::wstring& folder) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    std::vector<std::wstring> names;
    for (const DatabaseObject* o : objects) names.push_back(o->GetName());
    searched.emplace_back(names, folder);
  };
  s.searchProjectMissingPlugins = [&](LockToken&, DatabaseObject& root) {
    EXPECT_EQ(&root, project.get());
    ++projectSearches;
  };
  SelectedObjectList selection;
  {
    // The selection is collected under a shared lock that ends with this block, so the commands
    // below start without it. The same list then serves both of them.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    Panel().Devices().SelectObject(gone);
    Panel().Devices().GetSelectedObjects(hold, selection, false);
  }
  // Cancelled, then a folder chosen.
  EXPECT_TRUE(Panel().Devices().ExecuteCommand(device_command::kSearchMissingPluginsInFolder, &selection));
  chosen = L"D:\\More";
  EXPECT_TRUE(Panel().Devices().ExecuteCommand(device_command::kSearchMissingPluginsInFolder, &selection));
  EXPECT_EQ(browsed, (std::vector<std::wstring>{L"VST Plugin Search Folder @ C:\\Plugins",
                                                L"VST Plugin Search Folder @ C:\\Plugins"}));
  // Two questions but one search: the cancelled dialog, an empty folder name, ended the first
  // command.
  ASSERT_EQ(searched.size(), 1u);
  EXPECT_EQ(searched[0].first, (std::vector<std::wstring>{L"Gone"}));
  EXPECT_EQ(searched[0].second, L"D:\\More");
  // The search of the whole project is given the project as its root and no list of objects.
  EXPECT_TRUE(Panel().ExecuteDeviceCommand(device_command::kSearchMissing));
  EXPECT_EQ(projectSearches, 1);
  // The list still refers to the mapping, so it is emptied under the lock.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  selection.clear();
}

TEST(DeviceMenu, TheMissingPluginItemsAreGreyedWithoutAMissingPlugin) {
  for (const bool missing : {false, true}) {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      BuildDeviceMenu(menu, DeviceMenuFacts{missing, false, true});
    }
    const auto greyed = [&](int id) { return Logged(sink, L"1:grey " + std::to_wstring(id)); };
    EXPECT_EQ(greyed(device_command::kSelectMissing), !missing);
    EXPECT_EQ(greyed(device_command::kSearchMissing), !missing);
    // The item itself is in the log either way; greying it adds a line of its own.
    EXPECT_TRUE(Logged(sink, L"1:32943 Search for Missing Plugins"));
  }
}

TEST_F(DevicePanelListTest, TheSetupCommandsAskFirstAndChangeTheProjectOnlyOnYes) {
  Show();
  DeviceMenuServices& s = services.deviceMenu;
  std::vector<std::wstring> asked;
  std::vector<std::wstring> done;
  bool yes = false;
  bool built = false;
  // The mark at the end of each entry records whether the question was shown as a warning. Among
  // these commands only the update of the audio and MIDI mappings asks without one.
  s.confirm = [&](const std::wstring& caption, const std::wstring&, bool warning) {
    asked.push_back(caption + (warning ? L" !" : L" ?"));
    return yes;
  };
  // The returned lambda outlives this call, so it copies the label and refers to the list. It also
  // checks that the command passes on this project.
  const auto record = [&](const wchar_t* what) {
    return [&done, what, this](LockToken&, Project& target) {
      EXPECT_EQ(&target, project.get());
      done.push_back(what);
    };
  };
  s.updateAudioMidiMappings = record(L"mappings");
  s.loadPluginDatabase = record(L"load");
  // Its result tells the panel whether the build finished, and the panel loads the database only
  // after true.
  s.buildPluginDatabase = [&](bool rebuild) {
    done.push_back(rebuild ? L"build" : L"update");
    return built;
  };
  using namespace device_command;
  for (const int id : {kUpdateAudioMidi, kLoadDatabase, kBuildDatabase, kUpdateDatabase})
    EXPECT_TRUE(Panel().ExecuteDeviceCommand(id));
  EXPECT_TRUE(done.empty()) << "No changes nothing";
  yes = true;
  // The build runs here while built is still false, so "build" is not followed by "load". The
  // update after it returns true, and the list ends with "update", "load".
  for (const int id : {kUpdateAudioMidi, kLoadDatabase, kBuildDatabase}) EXPECT_TRUE(Panel().ExecuteDeviceCommand(id));
  built = true;
  EXPECT_TRUE(Panel().ExecuteDeviceCommand(kUpdateDatabase));
  EXPECT_EQ(asked, (std::vector<std::wstring>{
                       L"Update Audio and MIDI Mappings ?", L"Load Plugin Database !",
                       L"Build and Load Plugin Database !", L"Update and Load Plugin Database !",
                       L"Update Audio and MIDI Mappings ?", L"Load Plugin Database !",
                       L"Build and Load Plugin Database !", L"Update and Load Plugin Database !"}));
  // A build that did not finish loads nothing.
  EXPECT_EQ(done, (std::vector<std::wstring>{L"mappings", L"load", L"build", L"update", L"load"}));
}

TEST_F(DevicePanelListTest, UpdateReWireMappingsReportsTheImportedDevicesOrThatThereWereNone) {
  Show();
  std::vector<std::wstring> shown;
  std::vector<std::wstring> found;
  services.deviceMenu.inform = [&](const std::wstring& text) { shown.push_back(text); };
  // Each name is added behind a line break of its own. With the heading's own break that gives the
  // empty line in the expected text, and the returned count decides between the two messages.
  services.deviceMenu.updateReWireMappings = [&](LockToken&, Project&, std::wstring& report) {
    for (const std::wstring& name : found) report += L"\n" + name;
    return static_cast<std::int32_t>(found.size());
  };
  EXPECT_TRUE(Panel().ExecuteDeviceCommand(device_command::kUpdateReWire));
  found = {L"Drums", L"Bass"};
  EXPECT_TRUE(Panel().ExecuteDeviceCommand(device_command::kUpdateReWire));
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"Found no new ReWire devices to import.",
                                              L"Imported ReWire devices:\n\nDrums\nBass"}));
}

TEST(DeviceMenu, ThePluginDatabaseIsMissingWithoutAnAbsolutePathToAFile) {
  // Empty, a bare name, a relative path, and an absolute path with no file behind it: each one
  // counts as missing.
  for (const wchar_t* path : {L"", L"PluginDatabase_x64.tvk", L"Folder\\PluginDatabase_x64.tvk",
                              L"C:\\Nowhere\\PluginDatabase_x64.tvk"})
    EXPECT_TRUE(IsPluginDatabaseMissing(path)) << path;
  RecordingMenuSink sink;
  {
    MenuBuilder menu(sink);
    BuildDeviceMenu(menu, DeviceMenuFacts{false, true, false});
  }
  // Loading and updating need a database that is there, so they are greyed; building one from
  // scratch stays possible, as the last check shows.
  for (const int id : {device_command::kLoadDatabase, device_command::kUpdateDatabase, device_command::kUpdateReWire})
    EXPECT_TRUE(Logged(sink, L"1:grey " + std::to_wstring(id))) << id;
  EXPECT_FALSE(Logged(sink, L"1:grey " + std::to_wstring(device_command::kBuildDatabase)));
}

TEST_F(DevicePanelListTest, APluginSetupFromATemplateIsLoadedAfterTheQuestionNamingIt) {
  Show();
  DeviceMenuServices& s = services.deviceMenu;
  std::vector<std::wstring> asked;
  std::vector<std::wstring> loaded;
  bool yes = false;
  s.confirm = [&](const std::wstring& caption, const std::wstring& text, bool warning) {
    EXPECT_TRUE(warning);
    // Keeps the text up to its first line break, which is the sentence naming the template; the
    // rest of the question is not compared.
    asked.push_back(caption + L": " + text.substr(0, text.find(L'\n')));
    return yes;
  };
  s.templateName = [](int index) { return L"Band " + std::to_wstring(index); };
  s.templatePath = [](int index) { return L"C:\\Templates\\Band" + std::to_wstring(index) + L".tvk"; };
  s.loadPluginSetupFrom = [&](LockToken&, Project& target, const std::wstring& path) {
    EXPECT_EQ(&target, project.get());
    loaded.push_back(path);
  };
  // Answered with No, so it adds a question but no path to the lists below.
  Panel().LoadTemplateSetup(2);
  yes = true;
  Panel().LoadTemplateSetup(2);
  EXPECT_EQ(asked, (std::vector<std::wstring>(
                       2, L"Load Plugin Setup from Template: Are you sure you want to load the plugin setup from the "
                          L"'Band 2' project template?")));
  // Index 2 was turned into the path by templatePath, just as templateName gave 'Band 2' for the
  // question.
  EXPECT_EQ(loaded, (std::vector<std::wstring>{L"C:\\Templates\\Band2.tvk"}));

  // The sub-menu holds what the program adds, from the first id on.
  s.addTemplateItems = [](MenuBuilder& menu, int firstId, int count) {
    EXPECT_EQ(count, 100);
    menu.AddItemLiteral(firstId, L"Band 0");
  };
  RecordingMenuSink sink;
  {
    MenuBuilder menu(sink);
    // The last argument fills the sub-menu through the builder it is handed. The item is therefore
    // logged in menu 2, while menu 1 holds the entry that opens it, "[2]".
    BuildDeviceMenu(menu, DeviceMenuFacts{}, [&](MenuBuilder& m) { s.addTemplateItems(m, 33456, 100); });
  }
  EXPECT_TRUE(Logged(sink, L"2:33456 Band 0"));
  EXPECT_TRUE(Logged(sink, L"1:[2] Load Plugin Setup from Template"));
}

}  // namespace

TEST_F(DevicePanelListTest, DeletingMappingsPurgesTheDefinitionsLeftUnusedAndTheQuestionNamesThem) {
  DatabaseObject* devices = Add(new Folder(), *project, L"Devices");
  auto* piano = Add(new DeviceMap(), *devices, L"Piano");
  auto* organ = Add(new DeviceMap(), *devices, L"Organ");
  auto* keys = Add(new DeviceDefinition(), *devices, L"Keys definition");
  auto* kept = Add(new DeviceDefinition(), *devices, L"Preset definition");
  auto* shared = Add(new DeviceDefinition(), *devices, L"Shared definition");
  Add(new DeviceDefinition(), *devices, L"Idle definition");
  // A preset is enough to keep a definition, even though no mapping uses this one.
  Add(new Preset(), *kept, L"My sound");
  piano->SetDeviceDefinition(token, keys);
  organ->SetDeviceDefinition(token, shared);
  // A second user of the shared definition, so that deleting Organ alone does not leave it unused.
  Add(new DeviceMap(), *devices, L"Organ 2")->SetDeviceDefinition(token, shared);
  Show();
  std::vector<std::wstring> texts;
  bool answer = false;
  services.objectLists.askDelete = [&](const std::wstring&, const std::wstring& text) {
    texts.push_back(text);
    return answer;
  };
  ListControl& rows = Panel().List().list;
  ASSERT_EQ(Rows(), (std::vector<std::wstring>{L"Piano", L"Organ", L"Organ 2"}));
  // No keeps everything; Yes deletes Piano and Organ, while Organ 2 still
  // uses the shared definition and the one with a preset stays.
  for (const bool yes : {false, true}) {
    answer = yes;
    // Selects the first two rows, Piano and Organ, and clears the third. It is done anew in each
    // round, so the delete does not depend on what the one before left selected.
    for (std::int32_t r = 0; r < rows.RowCount(); ++r) rows.SetRowState(r, r < 2, r < 2);
    rows.SetCurrentRow(0);
    EXPECT_TRUE(Panel().List().OnKey(0x2E, 0));
    SignalQueue::DeliverPending();
  }
  ASSERT_EQ(texts.size(), 2u);
  // The same text twice shows that the No of the first round changed nothing.
  EXPECT_EQ(texts[0], texts[1]);
  // Keys loses its only mapping in this delete, and Idle had none to begin with; both are named.
  // The definition with the preset and the shared one are not.
  EXPECT_NE(texts[0].find(L"\n\nThe device definitions no other mapping uses are deleted too: 'Keys definition', "
                          L"'Idle definition'."),
            std::wstring::npos)
      << texts[0];
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  std::vector<std::wstring> left;
  for (DatabaseObject* child = devices->GetFirstChild(); child; child = child->NextSibling())
    left.push_back(child->GetName());
  // Five of the eight objects are gone: the two mappings selected and the two definitions named in
  // the question leave, together with nothing else, the list below.
  EXPECT_EQ(left, (std::vector<std::wstring>{L"Preset definition", L"Shared definition", L"Organ 2"}));
}
