// Plug-in editor windows on the virtual display: titles, the placement kept
// in every track of a global instance (and a host-drawn editor's size with
// the plug-in's id), the plug-in's own editor opened inside the window (the
// test plug-in's), keys the plug-in takes first, and the program preset
// that follows the plug-in's program.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/catalogue/text_catalogue.h"
#include "devices/hosting/dialogs/effect_editor.h"
#include "devices/hosting/dialogs/effect_editor_factory.h"
#include "devices/hosting/dialogs/plugin_editor_panel.h"
#include "pages/windows/plugin_editor_window.h"
#include "tests/app/plugins/fake_plugin_device.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"
#include "tests/gui/windows/window_fixtures_win32.h"
#include "tests/support/arrangement_fixtures.h"

namespace {

using tarvik_test::Owned;

// Create makes nothing, because these windows need a track and a device: they come from
// PluginEditorWindow::ShowFor or are built directly by a test.
class PluginType : public WindowClassRecord {
 public:
  PluginType() : WindowClassRecord(PluginEditorWindow::kTypeName, 0, true) {}
  WindowBase* Create() override { return nullptr; }
};

// The instance as the window sees it: an own editor or none, the keys it
// takes and the program it is on.
class EditorDevice : public tarvik_test::FakePluginDevice {
 public:
  EditorDevice() : FakePluginDevice(2, 2) {}
  // The same id as Map() gives the device maps, and the one the placement test expects beside the
  // stored size.
  std::int32_t GetUniqueId() override { return 0x1234; }
  bool HasEditor() override { return ownEditor; }
  void SetEditorWindow(void* window, bool) override { editorWindow_ = window; }
  // The call is counted before it is compared, so a refused attempt shows in opens too. With
  // allowedOpens at 0 the first call makes opens 1, and 1 <= 0 reports failure.
  bool OpenEditor() override { return ++opens, opens <= allowedOpens; }
  bool CloseEditor() override { return ++closes, true; }
  // 'K' alone is taken; for any other key the answer is false, which leaves it to the window.
  bool SendKey(std::int32_t key, std::int32_t) override { return key == 'K'; }
  std::int32_t GetProgram() override { return program; }

  bool ownEditor = false;
  int opens = 0, closes = 0, allowedOpens = 100;
  std::int32_t program = 0;
};

// A host-drawn editor of a fixed size.
class BoxEditor : public EffectEditor {
 public:
  // The 300 by 180 set here is what the placement test expects as the window's client area.
  BoxEditor() : EffectEditor(nullptr, nullptr, EffectEditorMode::PluginWindow) {
    backgroundColor = 0x404040;
    SetSize(300, 180);
  }
  void Layout(PixelSize, bool, PixelSize) override {}
};

// Between the steps of a test the base's token is held exclusively, so the body can change tracks
// and maps directly. Show and Hide let it go while window code runs and take it back before they
// return; a test that calls the window itself has to do the same.
class PluginEditorWindowTest : public tarvik_test::ArrangementTest {
 protected:
  PluginEditorWindowTest() {
    // The undo step's name comes from the catalogue.
    catalogue.LoadDefaults();
    SetTextCatalogue(&catalogue);
    definition = MakeObject<DeviceDefinition>();
    // The lambda reads global and insert when it is called, so it can be set before the two maps
    // exist. A track on another map, or on none, gets no instance.
    environment.findInstance = [this](LockToken&, const Track& track) -> HostedDevice* {
      return track.GetDeviceMap() == global || track.GetDeviceMap() == insert ? &device : nullptr;
    };
    // The chooser is shared state outside the fixture, so the destructor has to empty it again.
    // Modes other than PluginWindow get no editor.
    TheEffectEditorChooser() = [](LockToken&, Track&, EffectEditorMode mode) -> EffectEditor* {
      return mode == EffectEditorMode::PluginWindow ? new BoxEditor() : nullptr;
    };
    // Instance numbers from 0 up stand for global instances and -1 for an insert.
    global = Map(0);
    insert = Map(-1);
  }
  // The fixture holds no pointer to the window and finds it through the handle that the device was
  // given. It is deleted here, with the token let go, because type and device are still alive in
  // the destructor's body and are destroyed after it.
  ~PluginEditorWindowTest() override {
    token.Release();
    delete static_cast<WindowBase*>(WindowBase::FromHandle(device.EditorWindow()));
    token.AcquireExclusive();
    TheEffectEditorChooser() = {};
    SetTextCatalogue(previousCatalogue);
  }

  // Each call makes a new map. Tracks share an instance in these tests by being given the same
  // map, while a different instance number makes a separate one of the same plug-in.
  DeviceMap* Map(std::int32_t instance) {
    auto* map = MakeObject<DeviceMap>();
    map->SetDeviceDefinition(token, definition);
    map->SetPluginFile(token, L"C:\\Plugins\\Product.dll", 0x1234, instance);
    return map;
  }
  // With level 1 the track becomes a child of the group added before it, which the title test
  // relies on.
  Track* TrackOn(DeviceMap* map, int level = 0) {
    Track* track = Add(level);
    track->SetDeviceMap(token, map);
    return track;
  }
  PluginEditorWindow* Window() { return static_cast<PluginEditorWindow*>(WindowBase::FromHandle(device.EditorWindow())); }
  // builtIn chooses the host-drawn editor, here the BoxEditor; false asks for the plug-in's own.
  // The token is held for ShowFor but not while messages are pumped, so that a handler that takes
  // the project lock can get it.
  void Show(Track& track, bool show = true, bool builtIn = true) {
    PluginEditorWindow::ShowFor(&type, token, track, device, show, builtIn, environment);
    token.Release();
    PumpMessages(3);
    token.AcquireExclusive();
  }
  // Hides the window without the lock held, as a user closing it would.
  void Hide() {
    token.Release();
    Window()->Hide();
    token.AcquireExclusive();
  }
  // Reads the text from the native window, so the tests see what Windows shows. The buffer holds
  // 127 characters and the terminator; a longer title would be cut.
  std::wstring Title() {
    wchar_t text[128] = {};
    GetWindowTextW(static_cast<HWND>(Window()->Hwnd()), text, 128);
    return text;
  }

  // Member initialisers run before the constructor's body, so this is the catalogue in use before
  // the fixture installs its own, and the destructor can put it back.
  TextCatalogue* previousCatalogue = CurrentTextCatalogue();
  TextCatalogue catalogue;
  PluginType type;
  EditorDevice device;
  PluginEditorEnvironment environment;
  DeviceDefinition* definition = nullptr;
  DeviceMap* global = nullptr;
  DeviceMap* insert = nullptr;
};

// The insert sits on the child track, but the title takes the name of the group at the root.
// Renaming the group must therefore reach a window that was opened for another track.
TEST_F(PluginEditorWindowTest, TitlesNameTheRootTrackOfAnInsertAndTheNumberOfAGlobalInstance) {
  Track* group = TrackOn(nullptr);
  group->SetName(token, L"Keys");
  group->SetGroupTrack(token, true);
  Track* child = TrackOn(insert, 1);
  ASSERT_EQ(child->GetParent(), group);
  Show(*child);
  EXPECT_EQ(Title(), L"Product - Keys");
  group->SetName(token, L"Piano");
  // The new name reaches the title through a signal, which is delivered here with the token let
  // go.
  token.Release();
  SignalQueue::DeliverPending();
  token.AcquireExclusive();
  EXPECT_EQ(Title(), L"Product - Piano");
  // Both maps lead to the same device, which keeps one window handle, so the insert's window goes
  // before one is shown for the global instance.
  delete Window();

  Show(*TrackOn(global));
  // The map's instance 0 is shown counted from one.
  EXPECT_EQ(Title(), L"Product - (Instance #1)");
}

// The window is opened for the first track alone; the other two share its map and must receive the
// same placement when it is hidden.
TEST_F(PluginEditorWindowTest, AGlobalInstancesPlacementGoesIntoEveryTrackAndTheSizeWithThePluginsId) {
  Track* tracks[] = {TrackOn(global), TrackOn(global), TrackOn(global)};
  // Same file and same id but instance 1, so a placement spread by plug-in instead of by instance
  // would show up here.
  Track* other = TrackOn(Map(1));  // another instance
  Show(*tracks[0]);
  PluginEditorWindow* window = Window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsShown());
  // The window's client area is the host-drawn editor's size.
  EXPECT_EQ(window->ClientRect().width, 300);
  EXPECT_EQ(window->ClientRect().height, 180);
  // This sets the outer frame, not the client area checked above, and the frame's numbers are what
  // the tracks store on hiding.
  window->SetFrameRect({210, 130, 400, 260});
  Hide();
  for (Track* track : tracks) {
    const TrackProperties& p = track->Properties();
    EXPECT_EQ(p.editorX, 210);
    EXPECT_EQ(p.editorY, 130);
    EXPECT_EQ(p.editorWidth, 400);
    EXPECT_EQ(p.editorHeight, 260);
    EXPECT_EQ(p.editorPluginId, 0x1234u);
  }
  EXPECT_NE(other->Properties().editorX, 210);
  EXPECT_TRUE(arrangement->IsModified());

  // Another plug-in in the track: only the stored position is used.
  global->SetPluginFile(token, L"C:\\Plugins\\Other.dll", 0x9999, 0);
  // The frame is set to values unlike the stored ones to tell the two sources apart. The stored
  // 400 by 260 belongs to id 0x1234 while the map now says 0x9999, so the size stays 350 by 220
  // and only 210, 130 is taken from the track.
  window->SetFrameRect({50, 50, 350, 220});
  Show(*tracks[0]);
  EXPECT_EQ(window->FrameRect().x, 210);
  EXPECT_EQ(window->FrameRect().y, 130);
  EXPECT_EQ(window->FrameRect().width, 350);
  EXPECT_EQ(window->FrameRect().height, 220);

  // Saving a project stores the places of its shown editor windows only.
  window->SetFrameRect({90, 70, 350, 220});
  Owned<Project> elsewhere{new Project()};
  token.Release();
  // The window belongs to a track of another project, so this call must leave 210 in place; the
  // same call with the track's own project then stores 90 and 70. The second track is checked
  // because the window was not opened for it.
  PluginEditorWindow::StoreAllPlacements(&type, elsewhere.get());
  token.AcquireExclusive();
  EXPECT_EQ(tracks[1]->Properties().editorX, 210);
  token.Release();
  PluginEditorWindow::StoreAllPlacements(&type, project.get());
  token.AcquireExclusive();
  EXPECT_EQ(tracks[1]->Properties().editorX, 90);
  EXPECT_EQ(tracks[1]->Properties().editorY, 70);
}

TEST_F(PluginEditorWindowTest, ThePluginsOwnEditorOpensInsideTheWindowAndAFailureLeavesItHidden) {
  // Declared before the plug-in, so the host is destroyed after it.
  VstHost host{"Tarvik", "Tarvik"};
  std::unique_ptr<VstPluginInstance> plugin = OpenInstance(host, EDITOR_DLL);
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(plugin->HasEditor());
  Track* track = TrackOn(insert);
  {
    // Building the window hands its handle to the plug-in, and destroying it at the end of this
    // block takes the handle back. The token is taken again before that, as it was held when the
    // window was built.
    PluginEditorWindow window(&type, token, *track, plugin.get(), false, environment);
    EXPECT_EQ(plugin->EditorWindow(), window.Hwnd());
    token.Release();
    ASSERT_TRUE(window.Show());
    PumpMessages(3);
    EXPECT_TRUE(plugin->IsEditorOpen());
    // The test plug-in reports the window it created itself, which must be a direct child of the
    // host's window.
    HWND editor = static_cast<HWND>(ProbeOf(*plugin).editorWindow);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(GetParent(editor), static_cast<HWND>(window.Hwnd()));
    // The window fits the plug-in's editor.
    RECT client{};
    GetClientRect(static_cast<HWND>(window.Hwnd()), &client);
    EXPECT_EQ(client.right - client.left, kEditorWidth);
    EXPECT_EQ(client.bottom - client.top, kEditorHeight);
    // Hiding closes the plug-in's editor, although the window object lives on until the end of the
    // block.
    EXPECT_TRUE(window.Hide());
    EXPECT_FALSE(plugin->IsEditorOpen());
    token.AcquireExclusive();
  }
  EXPECT_EQ(plugin->EditorWindow(), nullptr);

  device.ownEditor = true;
  // Makes the very first attempt fail. The count of 1 below shows that opening was tried once and
  // not repeated, and the window object still exists, just not shown.
  device.allowedOpens = 0;
  Show(*track, true, false);
  EXPECT_EQ(device.opens, 1);
  EXPECT_FALSE(Window()->IsShown());
}

// The device's SendKey accepts 'K', so OnKey reports it as handled; 'Q' is refused there and goes
// on to the window's own handling.
TEST_F(PluginEditorWindowTest, KeysGoToThePluginFirstAndAnEmptyWindowStaysInert) {
  Show(*TrackOn(global));
  EXPECT_TRUE(Window()->OnKey('K', 0));
  EXPECT_FALSE(Window()->OnKey('Q', 0));  // no editor in front to take it

  // With no device there is nothing to title, to fill the window with or to show, and each call
  // has to cope with that. The window is destroyed at the end of the test, with the token held
  // again.
  PluginEditorWindow empty(&type, token, *TrackOn(global), nullptr, true, environment);
  EXPECT_EQ(empty.Title(), L"");
  EXPECT_EQ(empty.Content(), nullptr);
  token.Release();
  EXPECT_FALSE(empty.Show());
  token.AcquireExclusive();
}

// The global map gets presets for the programs 0 and 2. FollowProgram compares the device's
// program with the track's preset and assigns the one whose program number matches.
TEST_F(PluginEditorWindowTest, TheTracksProgramPresetFollowsThePluginsProgram) {
  auto* first = MakeObject<Preset>(global);
  first->SetKind(token, preset_kind::kPluginProgram);
  first->SetProgramNumber(token, 0);
  auto* third = MakeObject<Preset>(global);
  third->SetKind(token, preset_kind::kPluginProgram);
  third->SetProgramNumber(token, 2);
  Track* track = TrackOn(global);
  track->SetPreset(token, first);
  Show(*track);
  token.Release();
  Window()->FollowProgram();
  token.AcquireExclusive();
  EXPECT_EQ(track->GetPreset(), first);  // the same program: nothing

  // Picks the preset by its program number: 2 leads to third, although it is the second preset
  // made.
  device.program = 2;
  token.Release();
  Window()->FollowProgram();
  token.AcquireExclusive();
  EXPECT_EQ(track->GetPreset(), third);
  // The switch goes into the undo history under a name from the default catalogue, which is why
  // the fixture loads it.
  ASSERT_NE(arrangement->History().Last(), nullptr);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Assign preset");
}

}  // namespace
