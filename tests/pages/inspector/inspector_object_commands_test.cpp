// The object-list commands of the inspector's panels and the Device
// panel's editor button, against a real project: a new instance of a
// mapping, the property dialog, deleting plug-in state presets, and the
// editor button following the track's plug-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/tracks/plugin_editor_command.h"
#include "gui/windows/menu_builder.h"
#include "model/devices/device_definition.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "pages/inspector/inspector_in_use.h"
#include "pages/inspector/inspector_object_panel.h"
#include "pages/inspector/inspector_panel_menu.h"
#include "pages/inspector/track_inspector.h"
#include "tests/app/plugins/fake_plugin_device.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/pages/inspector/logged_menu_ids.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// Builds a small device tree around one track, shows the track in the inspector, and works the
// panels through selections, keys, button events and command ids. The results are read back from
// the model, the undo history, the recorded menus and the widgets' parents, a button without a
// parent being one that is not shown. Plug-ins are never loaded: tests that need one put lambdas
// into the shared track menu hooks and the editor switch. Panels catch up through queued signals,
// so a test delivers the pending ones before it checks what a refresh did.
class TestInstance : public FakePluginDevice {
 public:
  TestInstance() : FakePluginDevice(2, 2) {}
  // Reports the public flag, so a test can change the editor's state silently; a panel hears of it
  // when the test emits EditorChanged.
  bool IsEditorOpen() override { return editorOpen; }
  void Fail() { MarkFailed(); }
  bool editorOpen = false;
};

class ObjectCommandsTest : public ArrangementTest {
 protected:
  // The tree is devices > "Synth #1" > synth, with the definition beside the instance folder. The
  // track gets no device here; tests that need one assign synth themselves.
  ObjectCommandsTest() {
    track = Add(0);
    devices = MakeObject<Folder>();
    devices->SetName(token, L"Devices");
    definition = MakeObject<DeviceDefinition>(devices);
    instanceFolder = MakeObject<Folder>(devices);
    // The folder's number is one above the mapping's index: index 0 sits in "Synth #1", and the
    // new instance test expects index 1 in "Synth #2".
    instanceFolder->SetName(token, L"Synth #1");
    synth = MakeObject<DeviceMap>(instanceFolder);
    synth->SetName(token, L"Synth");
    synth->SetDeviceDefinition(token, definition);
    synth->SetMidiOutputPort(token, L"Out");
    synth->SetInterfaceIndex(token, 0);
    inspector.SetRect({0, 0, 300, 900});
  }
  // The hooks outlive the fixture and hold lambdas that capture a test's locals by reference, so
  // they must be emptied before the next test runs. The track is taken from the inspector while
  // the project still exists.
  ~ObjectCommandsTest() override {
    inspector.SetTrack(nullptr);
    TheTrackMenuHooks().findInstance = {};
    ThePluginEditorSwitch() = {};
  }

  InspectorObjectPanel& Panel(InspectorPanelKind kind) { return inspector.ObjectPanel(kind); }
  // Tests call this again for the same track after changing the model, so it asks for a refresh
  // besides setting the track, then delivers the signals so that checks see settled panels.
  void ShowTrack() {
    inspector.SetTrack(track);
    inspector.RefreshPanels();
    SignalQueue::DeliverPending();
  }
  // Places the preset directly under synth's definition; a test that needs a preset inside a bank
  // builds it by hand.
  Preset* AddPreset(std::int32_t kind, const wchar_t* name) {
    auto* preset = MakeObject<Preset>(definition);
    preset->SetKind(token, kind);
    preset->SetName(token, name);
    return preset;
  }
  // Picks the object's row as a click does.
  void Choose(InspectorObjectPanel& panel, DatabaseObject* object) {
    panel.List().SelectObject(object);
    // The row is looked up by the object's pointer, which the list keeps as the row's data, so the
    // object must already have a row.
    panel.List().list.SelectRow(panel.List().list.RowOfData(object), true);
  }
  // The command ids of the list menu, ';' after each.
  std::wstring MenuOf(InspectorPanelKind kind, const DatabaseObject& object) {
    RecordingMenuSink sink;
    {
      // The inner block ends the builder's life before the log is read, so the sink is complete by
      // then.
      MenuBuilder menu(sink);
      BuildObjectListMenu(menu, kind, *track, object);
    }
    return LoggedMenuIds(sink);
  }
  // A click on one of the panel's buttons.
  static bool Click(InspectorObjectPanel& panel, ButtonControl& button) {
    // The event goes straight to the panel's handler, with no window or mouse involved. The
    // button's address in data1 tells the panel which of its buttons was clicked; the result says
    // whether the panel handled it.
    WidgetEvent event{};
    event.code = kEventControlClicked;
    event.data1 = reinterpret_cast<std::uintptr_t>(&button);
    return panel.HandleEvent(event);
  }

  Track* track = nullptr;
  Folder* devices = nullptr;
  DeviceDefinition* definition = nullptr;
  Folder* instanceFolder = nullptr;
  DeviceMap* synth = nullptr;
  // Captions of the delete questions, in the order they were asked; its size shows how often the
  // user was bothered.
  std::vector<std::wstring> asked;
  // Objects the property dialog was opened for, in call order. The pointers are for comparing and
  // own nothing.
  std::vector<const DatabaseObject*> edited;
  // The reply to the next delete question: true for yes, false for no.
  bool answer = true;
  // Declared last because its services capture this and use `asked`, `edited` and `answer`: those
  // are built before the inspector and destroyed after it.
  TrackInspector inspector{[this] {
    TrackInspectorServices s;
    s.buttonSize = [] { return 21; };
    s.askDelete = [this](const std::wstring& caption, const std::wstring&) {
      asked.push_back(caption);
      return answer;
    };
    s.editProperties = [this](const ObjectRef&, const ObjectRef& object) {
      edited.push_back(static_cast<const DatabaseObject*>(object.Get()));
      return true;
    };
    return s;
  }()};
};

}  // namespace

TEST_F(ObjectCommandsTest, TheListMenuOffersNewInstanceDeleteAndProperties) {
  Preset* state = AddPreset(preset_kind::kPluginState, L"State");
  Preset* bank = AddPreset(preset_kind::kPluginBankState, L"Bank");
  Preset* program = AddPreset(preset_kind::kPluginProgram, L"Program");
  DeviceMap* rewire = MakeObject<DeviceMap>(devices);
  rewire->SetReWireDevice(token, L"Rack");
  DeviceMap* unnumbered = MakeObject<DeviceMap>(devices);
  unnumbered->SetMidiOutputPort(token, L"Out 2");
  Folder* empty = MakeObject<Folder>(devices);
  struct Case {
    InspectorPanelKind kind;
    const DatabaseObject* object;
    std::wstring ids;
  };
  // The ids are compared as one string, so order and separators count too. 32829 is offered for
  // the numbered mapping and for the folder that holds it, but not for an empty folder; 32820
  // appears for the two plug-in state kinds and not for the program.
  const Case cases[] = {
      {InspectorPanelKind::kDevice, synth, L"33039 ;---;32829 ;---;32843 ;"},
      {InspectorPanelKind::kDevice, rewire, L"33039 ;---;32843 ;"},      // no new instance of ReWire
      {InspectorPanelKind::kDevice, unnumbered, L"33039 ;---;32843 ;"},  // no index to count on
      {InspectorPanelKind::kDevice, instanceFolder, L"32829 ;---;32843 ;"},
      {InspectorPanelKind::kDevice, empty, L"32843 ;"},
      {InspectorPanelKind::kPreset, state, L"33040 ;32820 ;---;32843 ;"},
      {InspectorPanelKind::kPreset, bank, L"33040 ;32820 ;---;32843 ;"},
      {InspectorPanelKind::kPreset, program, L"33040 ;---;32843 ;"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MenuOf(c.kind, *c.object), c.ids) << c.object->GetName();
}

TEST_F(ObjectCommandsTest, NewInstanceCopiesTheMappingAndSelectsTheCopy) {
  ShowTrack();
  InspectorObjectPanel& maps = Panel(InspectorPanelKind::kDevice);
  maps.List().SelectObject(synth);
  ASSERT_EQ(maps.List().CurrentObject(), synth);
  EXPECT_TRUE(maps.HandleCommand(InspectorObjectPanel::kNewInstanceCommand));
  // The command moves the selection to the copy, so the list is where the test finds it.
  DatabaseObject* copy = maps.List().CurrentObject();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, synth);
  ASSERT_EQ(copy->GetType(), ObjectType::DeviceMap);
  EXPECT_EQ(static_cast<DeviceMap*>(copy)->GetIndex(), 1);
  EXPECT_EQ(copy->GetParent()->GetName(), L"Synth #2");
  EXPECT_EQ(instanceFolder->GetChildCount(), 1);  // the original is untouched

  // Nothing for a mapping without an index.
  DeviceMap* unnumbered = MakeObject<DeviceMap>(devices);
  unnumbered->SetMidiOutputPort(token, L"Out 2");
  // The mapping was made after the list was filled, so it needs a row before it can be selected.
  maps.List().RefreshRows();
  maps.List().SelectObject(unnumbered);
  ASSERT_EQ(maps.List().CurrentObject(), unnumbered);
  // Counted after the unnumbered mapping was added, so a difference could come only from the
  // command. The command still returns true: it is handled even when it creates nothing.
  const int folders = devices->GetChildCount();
  EXPECT_TRUE(maps.HandleCommand(InspectorObjectPanel::kNewInstanceCommand));
  EXPECT_EQ(devices->GetChildCount(), folders);
}

TEST_F(ObjectCommandsTest, PropertiesRunTheDialogOfTheSelectedObject) {
  Preset* state = AddPreset(preset_kind::kPluginState, L"State");
  // The preset hangs under synth's definition, so the track is given synth before the Preset panel
  // is shown.
  track->SetDeviceMap(token, synth);
  ShowTrack();
  InspectorObjectPanel& presets = Panel(InspectorPanelKind::kPreset);
  presets.List().SelectObject(state);
  ASSERT_EQ(presets.List().CurrentObject(), state);
  EXPECT_TRUE(presets.OnKey(0x0D, kKeyAlt));  // Alt+Enter
  InspectorObjectPanel& maps = Panel(InspectorPanelKind::kDevice);
  maps.List().SelectObject(synth);
  EXPECT_TRUE(maps.HandleCommand(InspectorObjectPanel::kPropertiesCommand));
  // One comparison covers both routes, the key in the Preset panel and the command in the Device
  // panel: each must open one dialog, for its own panel's selection.
  EXPECT_EQ(edited, (std::vector<const DatabaseObject*>{state, synth}));
  EXPECT_FALSE(presets.OnKey(0x0D, kKeyAlt | kKeyKeypad));  // the keypad's Enter is not the panel's
}

TEST_F(ObjectCommandsTest, DeleteRemovesOnlyPluginStatePresetsAfterTheQuestion) {
  Preset* state = AddPreset(preset_kind::kPluginState, L"State");
  Preset* program = AddPreset(preset_kind::kPluginProgram, L"Program");
  track->SetDeviceMap(token, synth);
  ShowTrack();
  InspectorObjectPanel& presets = Panel(InspectorPanelKind::kPreset);
  // The reference reads null once its object is deleted, so the test can ask about the preset
  // without touching a dead pointer.
  ObjectRef kept;
  kept.Set(state);

  Choose(presets, program);
  EXPECT_TRUE(presets.OnKey(0x2E, 0));  // Delete: consumed, a program preset stays
  EXPECT_TRUE(asked.empty());
  Choose(presets, state);
  answer = false;
  EXPECT_TRUE(presets.HandleCommand(InspectorObjectPanel::kDeleteCommand));
  EXPECT_EQ(kept.Get(), state);  // No keeps it
  answer = true;
  EXPECT_TRUE(presets.OnKey(0x2E, 0));
  // One question was answered no and one yes; the program preset led to none.
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(kept.Get(), nullptr);
  EXPECT_EQ(program->GetParent(), definition);
  kept.Reset();
}

TEST_F(ObjectCommandsTest, TheEditorButtonFollowsThePluginAndTogglesItsEditor) {
  TestInstance instance;
  // Hands out the instance for whichever track is asked about, even while synth has no plug-in
  // file, so the first check below shows that an instance alone does not bring the button.
  TheTrackMenuHooks().findInstance = [&instance](LockToken&, const Track&) -> HostedDevice* { return &instance; };
  int switched = 0;
  // Takes the place of the real editor switch: it flips the flag and announces the change, as an
  // instance would when its editor opens or closes.
  ThePluginEditorSwitch() = [&](LockToken&, Arrangement&, Track& deviceTrack) {
    EXPECT_EQ(&deviceTrack, track);
    ++switched;
    instance.editorOpen = !instance.editorOpen;
    instance.EditorChanged.Emit();
  };
  InspectorObjectPanel& maps = Panel(InspectorPanelKind::kDevice);
  ButtonControl& editor = maps.EditorButton();

  track->SetDeviceMap(token, synth);  // no plug-in: no button
  ShowTrack();
  EXPECT_EQ(editor.Parent(), nullptr);

  synth->SetPluginFile(token, L"C:\\Plugins\\Synth.dll", 1234, 0);
  ShowTrack();
  ASSERT_EQ(editor.Parent(), &maps);
  EXPECT_FALSE(editor.IsHighlighted());
  // The editor button sits left of the bypass button.
  EXPECT_LT(editor.GetRect().x + editor.GetRect().width, maps.BypassButton().GetRect().x);

  EXPECT_TRUE(Click(maps, editor));
  EXPECT_EQ(switched, 1);
  // No signals are delivered in between, so the highlight must be right as soon as the click
  // returns.
  EXPECT_TRUE(editor.IsHighlighted());
  // The instance's own change of its editor reaches the button.
  instance.editorOpen = false;
  instance.EditorChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_FALSE(editor.IsHighlighted());

  // The mapping keeps its file and the hook still returns the instance; the failed state is the
  // one thing that changes.
  instance.Fail();
  ShowTrack();
  EXPECT_EQ(editor.Parent(), nullptr);  // a failed plug-in has no editor
}

TEST_F(ObjectCommandsTest, ThePinnedPresetListAssignsEachSelectionAtOnce) {
  Preset* first = AddPreset(preset_kind::kPluginState, L"First");
  Preset* second = AddPreset(preset_kind::kPluginState, L"Second");
  track->SetDeviceMap(token, synth);
  ShowTrack();
  InspectorObjectPanel& presets = Panel(InspectorPanelKind::kPreset);
  ASSERT_EQ(presets.PinButton().Parent(), &presets);
  presets.List().SelectObject(first);
  SignalQueue::DeliverPending();
  EXPECT_EQ(track->GetPreset(), nullptr);  // unpinned: a selection alone assigns nothing

  EXPECT_TRUE(Click(presets, presets.PinButton()));
  EXPECT_TRUE(presets.IsPinned());
  EXPECT_EQ(track->GetPreset(), first);  // pinning assigns the selection
  // Lets the refresh caused by the first assignment finish, so that it cannot disturb the next
  // selection.
  SignalQueue::DeliverPending();
  presets.List().SelectObject(second);
  SignalQueue::DeliverPending();
  EXPECT_EQ(track->GetPreset(), second);
  // One step for pinning, which assigned `first`, and one for selecting `second`. Setting the
  // device map directly with the token added none.
  EXPECT_EQ(arrangement->History().Count(), 2);
  SignalQueue::DeliverPending();  // the panels' refresh selects the assigned preset: no further step
  EXPECT_EQ(arrangement->History().Count(), 2);
}

TEST_F(ObjectCommandsTest, LoadAndNameShowWhileThePluginPlaysAStatePreset) {
  TestInstance instance;
  HostedDevice* loaded = nullptr;
  // Captures the pointer by reference, so the loop changes what the hook returns by setting
  // `loaded`.
  TheTrackMenuHooks().findInstance = [&loaded](LockToken&, const Track&) { return loaded; };
  synth->SetPluginFile(token, L"C:\\Plugins\\Synth.dll", 1234, 0);
  Preset* state = AddPreset(preset_kind::kPluginState, L"State");
  Preset* program = AddPreset(preset_kind::kProgramChange, L"Program");
  track->SetDeviceMap(token, synth);
  InspectorObjectPanel& presets = Panel(InspectorPanelKind::kPreset);
  struct Case {
    Preset* preset;
    bool instance;
    bool shown;
  };
  // Both conditions are needed, a loaded instance and a plug-in state preset. After the first row,
  // each row takes one of them away; the last has no preset at all.
  const Case cases[] = {{state, true, true}, {state, false, false}, {program, true, false}, {nullptr, true, false}};
  for (const Case& c : cases) {
    track->SetPreset(token, c.preset);
    loaded = c.instance ? &instance : nullptr;
    ShowTrack();
    EXPECT_EQ(presets.LoadButton().Parent() == &presets, c.shown) << (c.preset ? c.preset->GetName() : L"none");
    EXPECT_EQ(presets.NameButton().Parent() == &presets, c.shown);
  }
  // Shown, the two sit left of the pin.
  track->SetPreset(token, state);
  // The last case left both buttons hidden, so the state preset and the instance are put back
  // before positions are compared.
  loaded = &instance;
  ShowTrack();
  EXPECT_LT(presets.LoadButton().GetRect().x, presets.NameButton().GetRect().x);
  EXPECT_LT(presets.NameButton().GetRect().x, presets.PinButton().GetRect().x);
}

TEST_F(ObjectCommandsTest, TheParameterTogglesSwitchBetweenTheDevicesAndTheMixersParameters) {
  auto* mixer = MakeObject<DeviceDefinition>(devices);
  auto* fader = MakeObject<Parameter>(mixer);
  DeviceMap* output = MakeObject<DeviceMap>(devices);
  output->SetDeviceDefinition(token, mixer);
  output->EnableAudio(token);
  output->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
  // Ties `mixer` to the project as the definition of the master track's output; the mixer toggle
  // lists this definition's parameters.
  arrangement->MasterTrack().SetDeviceMap(token, output);
  auto* cutoff = MakeObject<Parameter>(definition);
  InspectorObjectPanel& parameters = Panel(InspectorPanelKind::kParameter);

  // A device of the mixer's own definition: no toggles but the mixer.
  track->SetDeviceMap(token, output);
  ShowTrack();
  EXPECT_EQ(parameters.DeviceToggle().Parent(), nullptr);
  EXPECT_EQ(parameters.MixerToggle().Parent(), &parameters);
  EXPECT_EQ(parameters.EditorParametersToggle().Parent(), nullptr);
  EXPECT_EQ(parameters.ListRoot(), mixer);

  // A plug-in with parameters: the device's, the pair and the editor toggle.
  synth->SetPluginFile(token, L"C:\\Plugins\\Synth.dll", 1234, 0);
  track->SetDeviceMap(token, synth);
  ShowTrack();
  ASSERT_EQ(parameters.DeviceToggle().Parent(), &parameters);
  EXPECT_EQ(parameters.EditorParametersToggle().Parent(), &parameters);
  EXPECT_TRUE(parameters.ListsDeviceParameters());
  EXPECT_TRUE(parameters.DeviceToggle().IsHighlighted());
  EXPECT_FALSE(parameters.MixerToggle().IsHighlighted());
  EXPECT_EQ(parameters.ListRoot(), definition);
  EXPECT_LT(parameters.DeviceToggle().GetRect().x, parameters.MixerToggle().GetRect().x);
  EXPECT_LT(parameters.MixerToggle().GetRect().x, parameters.EditorParametersToggle().GetRect().x);

  const auto click = [&parameters](ButtonControl& button) { EXPECT_TRUE(Click(parameters, button)); };
  click(parameters.MixerToggle());
  EXPECT_FALSE(parameters.ListsDeviceParameters());
  EXPECT_TRUE(parameters.MixerToggle().IsHighlighted());
  EXPECT_EQ(parameters.ListRoot(), mixer);
  // A second click on the active toggle must leave the list where it is, not flip it back to the
  // device.
  click(parameters.MixerToggle());  // already there
  EXPECT_EQ(parameters.ListRoot(), mixer);
  click(parameters.DeviceToggle());
  EXPECT_EQ(parameters.ListRoot(), definition);
  click(parameters.EditorParametersToggle());
  EXPECT_TRUE(parameters.List().showParameterStates);

  // A mixer parameter assigned: the list starts with the mixer's.
  track->SetParameter(token, fader);
  ShowTrack();
  EXPECT_FALSE(parameters.ListsDeviceParameters());
  EXPECT_EQ(parameters.ListRoot(), mixer);
  track->SetParameter(token, cutoff);
  ShowTrack();
  EXPECT_TRUE(parameters.ListsDeviceParameters());
}

TEST_F(ObjectCommandsTest, ThePresetMenusPluginItemsAreGreyedWhileThePluginIsNotLoaded) {
  synth->SetPluginFile(token, L"C:\\Plugins\\Synth.dll", 1234, 0);
  track->SetDeviceMap(token, synth);
  track->SetPreset(token, AddPreset(preset_kind::kPluginState, L"State"));
  bool loaded = false;
  TheTrackMenuHooks().instanceLoaded = [&loaded](const Track&) { return loaded; };
  ShowTrack();
  // Builds the menu anew on each call, so it reflects the current value of `loaded`. The line
  // break after each entry keeps a search from matching across two entries.
  const auto menuLog = [this] {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      EXPECT_TRUE(inspector.BuildPanelMenu(menu, InspectorPanelKind::kPreset));
    }
    std::wstring all;
    for (const std::wstring& line : sink.log) all += line + L"\n";
    return all;
  };
  // Load..., Store, New Program and Update Plugin List among them.
  const int items[] = {32981, 32985, 32986, 32990};
  // Presence is checked first, because the later search for no grey entry would also succeed if an
  // item were missing from the menu.
  for (const int id : items) ASSERT_NE(menuLog().find(std::to_wstring(id)), std::wstring::npos) << id;
  std::wstring log = menuLog();
  for (const int id : items) EXPECT_NE(log.find(L"grey " + std::to_wstring(id)), std::wstring::npos) << id;
  loaded = true;
  log = menuLog();
  for (const int id : items) EXPECT_EQ(log.find(L"grey " + std::to_wstring(id)), std::wstring::npos) << id;
  EXPECT_NE(log.find(L"enable 32978"), std::wstring::npos) << log;  // Unassign Preset
  // The fixture's destructor empties findInstance but not this hook, whose lambda refers to the
  // local `loaded`.
  TheTrackMenuHooks().instanceLoaded = {};
}

TEST_F(ObjectCommandsTest, TheListsMarkWhatElseIsInUse) {
  // Input: the arrangement's auto-assigned input map.
  DeviceMap* keyboard = MakeObject<DeviceMap>(devices);
  keyboard->EnableMidiInput(token);
  arrangement->SetAutoMidiInputMap(token, keyboard);
  EXPECT_EQ(InUseIds(InspectorPanelKind::kInput, *track, devices, false),
            (std::unordered_set<std::int32_t>{keyboard->GetId()}));
  // Preset: the banks that hold the playing preset, up to the list's root.
  auto* bank = MakeObject<Preset>(definition);
  bank->SetKind(token, preset_kind::kLocalBank);
  auto* program = MakeObject<Preset>(bank);
  track->SetDeviceMap(token, synth);
  track->SetPreset(token, program);
  // The bank is marked but the playing program itself is not. With the bank as the list's root the
  // result is empty, since the root is not counted.
  EXPECT_EQ(InUseIds(InspectorPanelKind::kPreset, *track, definition, false),
            (std::unordered_set<std::int32_t>{bank->GetId()}));
  EXPECT_TRUE(InUseIds(InspectorPanelKind::kPreset, *track, bank, false).empty());
  // Parameter: what the device track's parameter tracks have.
  auto* cutoff = MakeObject<Parameter>(definition);
  Track* lane = Add(1);
  lane->SetParameterTrack(token, true);
  lane->SetParameter(token, cutoff);
  // Parent links follow from the rebuild, so `lane` becomes a child of `track` only after it; the
  // assert guards what the parameter check relies on.
  arrangement->RebuildTrackStructure(token);
  ASSERT_EQ(lane->GetParent(), track);
  EXPECT_EQ(InUseIds(InspectorPanelKind::kParameter, *track, definition, true),
            (std::unordered_set<std::int32_t>{cutoff->GetId()}));
  EXPECT_TRUE(InUseIds(InspectorPanelKind::kDevice, *track, devices, true).empty());

  // The panels show the marks.
  ShowTrack();
  EXPECT_EQ(Panel(InspectorPanelKind::kInput).List().markedIds.count(keyboard->GetId()), 1u);
  arrangement->SetAutoMidiInputMap(token, nullptr);
  // Changing the map with the token is followed by the signal by hand; the panel drops its mark
  // once that signal has been delivered.
  arrangement->InputMapsChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_TRUE(Panel(InspectorPanelKind::kInput).List().markedIds.empty());
}

TEST_F(ObjectCommandsTest, ADevicePresetGoesToTheDeviceTrackAndAPlainOneStaysOnTheTrack) {
  track->SetDeviceMap(token, synth);
  Track* effect = Add(1);
  // The rebuild makes `track` the chain host of `effect`, which decides where a device preset
  // goes.
  arrangement->RebuildTrackStructure(token);
  ASSERT_EQ(effect->GetChainHost(), track);
  Preset* state = AddPreset(preset_kind::kPluginState, L"State");
  Preset* plain = AddPreset(preset_kind::kNone, L"Plain");
  // ShowTrack would show `track`; here the effect must be the inspected one, so that its host and
  // the shown track differ.
  inspector.SetTrack(effect);
  inspector.RefreshPanels();
  SignalQueue::DeliverPending();
  InspectorObjectPanel& presets = Panel(InspectorPanelKind::kPreset);
  Choose(presets, state);
  EXPECT_TRUE(presets.HandleCommand(33040));  // cmd.track.assignpreset
  EXPECT_EQ(track->GetPreset(), state);
  // The plug-in state belongs to the host's device, so the shown track stays without a preset.
  EXPECT_EQ(effect->GetPreset(), nullptr);
  EXPECT_TRUE(presets.HandleCommand(33040));
  EXPECT_EQ(arrangement->History().Count(), 1) << "the device track has it already: no second step";
  Choose(presets, plain);
  EXPECT_TRUE(presets.HandleCommand(33040));
  EXPECT_EQ(effect->GetPreset(), plain);
  // The plain preset went to the effect and did not replace the state assigned to the host.
  EXPECT_EQ(track->GetPreset(), state);
}
