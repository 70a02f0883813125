// The inspector's object panels against a real project: what each list
// shows and where it starts, the assigned object's mark, and assigning the
// selected object through the track commands as one undo step.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/catalogue/text_catalogue.h"
#include "core/signals/signal_queue.h"
#include "gui/windows/menu_builder.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/pages/inspector/logged_menu_ids.h"
#include "model/objects/folder.h"
#include "pages/inspector/inspector_list_root.h"
#include "pages/inspector/inspector_object_panel.h"
#include "pages/inspector/inspector_panel_menu.h"
#include "pages/inspector/track_inspector.h"
#include "tests/pages/inspector/shown_inspector.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// Checks what the inspector's object panels list, which object they hold as assigned, and what
// their commands and menus do to the track. The fixture puts an audio output map and a MIDI input
// map into one folder, and tests reach the panels through the inspector. Model changes are made
// with the lock token; panels and lists catch up when the signal queue is delivered, so that call
// stands between a change and its assertions. Commands run the other way, from list selection
// through the panel into the track and its undo history. Tests that need texts install a catalogue
// and take it out at the end.
class ObjectPanelTest : public ArrangementTest {
 protected:
  ObjectPanelTest() {
    track = Add(0);
    devices = MakeObject<Folder>();
    devices->SetName(token, L"Devices");
    output = Map(L"Output", devices);
    output->EnableAudio(token);
    output->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    input = Map(L"MIDI In", devices);
    input->EnableMidiInput(token);
    inspector.SetRect({0, 0, 300, 900});
  }
  // The members die before the base fixture, so the inspector lets go of the track while the track
  // and its project still exist.
  ~ObjectPanelTest() override { inspector.SetTrack(nullptr); }

  // Creates a map with a name and no inputs or outputs enabled. Such a bare map counts as a device
  // and not as an input, which the list tests rely on.
  DeviceMap* Map(const wchar_t* name, DatabaseObject* parent) {
    auto* map = MakeObject<DeviceMap>(parent);
    map->SetName(token, name);
    return map;
  }
  InspectorObjectPanel& Panel(InspectorPanelKind kind) { return inspector.ObjectPanel(kind); }
  // SetTrack alone is not enough for the assertions: the queued signals have to be delivered
  // before the panels are looked at.
  void ShowTrack() {
    inspector.SetTrack(track);
    SignalQueue::DeliverPending();
  }

  Track* track = nullptr;
  Folder* devices = nullptr;
  DeviceMap* output = nullptr;
  DeviceMap* input = nullptr;
  // Declared last, so it is destroyed before the other members. The service given here is the
  // button size.
  TrackInspector inspector{TrackInspectorServices{[] { return 21; }}};
};

}  // namespace

TEST_F(ObjectPanelTest, InputListsShowInputMapsAndDeviceListsEverythingElse) {
  Folder* empty = MakeObject<Folder>(devices);
  // The folder gets a bare map, so it has something for the device list and nothing for the input
  // list.
  Map(L"Synth", empty);
  EXPECT_TRUE(IsListedInPanel(InspectorPanelKind::kInput, *input));
  EXPECT_FALSE(IsListedInPanel(InspectorPanelKind::kInput, *output));
  EXPECT_FALSE(IsListedInPanel(InspectorPanelKind::kInput, *empty));  // no input map below it
  // A folder is listed for what it holds: Devices has the MIDI input map directly inside it.
  EXPECT_TRUE(IsListedInPanel(InspectorPanelKind::kInput, *devices));
  EXPECT_FALSE(IsListedInPanel(InspectorPanelKind::kDevice, *input));
  EXPECT_TRUE(IsListedInPanel(InspectorPanelKind::kDevice, *empty));
}

TEST_F(ObjectPanelTest, TheListStartsAtTheOneFolderThatHoldsItsObjects) {
  // The project holds only the Devices folder: the lists start there.
  EXPECT_EQ(FindListRoot(project.get(), InspectorPanelKind::kDevice), devices);
  // A second input map, one level deeper. The search may step down into a folder only while that
  // folder alone holds the listed objects; here Devices has its own input map beside Inner In, so
  // stepping further would hide one of them.
  Folder* inner = MakeObject<Folder>(devices);
  DeviceMap* onlyInput = Map(L"Inner In", inner);
  onlyInput->EnableMidiInput(token);
  // The Devices folder holds maps itself: it stays the root.
  EXPECT_EQ(FindListRoot(project.get(), InspectorPanelKind::kInput), devices);
  // With a second top-level folder that holds a device, no single folder covers them all, and the
  // root moves up to the project.
  Folder* other = MakeObject<Folder>();
  Map(L"Elsewhere", other);
  EXPECT_EQ(FindListRoot(project.get(), InspectorPanelKind::kDevice), project.get());
  // Without a project there is no root, and the call has to cope with null.
  EXPECT_EQ(FindListRoot(nullptr, InspectorPanelKind::kDevice), nullptr);
}

TEST_F(ObjectPanelTest, ThePanelsFollowTheTrackAndItsAssignments) {
  // Assigned before the track is shown, so the panel has to pick the map up from the track, not
  // from a later change.
  track->SetDeviceMap(token, output);
  ShowTrack();
  InspectorObjectPanel& device = Panel(InspectorPanelKind::kDevice);
  EXPECT_EQ(device.GetTrack(), track);
  EXPECT_EQ(device.Assigned(), output);
  // The map is set on the track itself, so it does not count as inherited.
  EXPECT_FALSE(device.IsInherited());
  EXPECT_EQ(device.ListRoot(), devices);
  // A button's parent tells whether it is on show: the panel takes the button in for an assigned
  // object and drops it once the track is gone.
  EXPECT_EQ(device.BypassButton().Parent(), &device);
  EXPECT_EQ(Panel(InspectorPanelKind::kInput).Assigned(), nullptr);
  EXPECT_EQ(Panel(InspectorPanelKind::kPreset).ListRoot(), nullptr);  // no definition
  inspector.SetTrack(nullptr);
  SignalQueue::DeliverPending();
  EXPECT_EQ(device.GetTrack(), nullptr);
  EXPECT_EQ(device.BypassButton().Parent(), nullptr);
}

TEST_F(ObjectPanelTest, AssignGivesTheSelectedObjectToTheTrackInOneStep) {
  ShowTrack();
  InspectorObjectPanel& inputs = Panel(InspectorPanelKind::kInput);
  // The command works on the list's current object, so the selection is checked before the command
  // is blamed for a wrong result.
  inputs.List().SelectObject(input);
  ASSERT_EQ(inputs.List().CurrentObject(), input);
  EXPECT_TRUE(inputs.HandleCommand(InspectorObjectPanel::kAssignCommand));
  EXPECT_EQ(track->GetInputMap(), input);
  // The whole assignment is one undo item; the second assignment below brings the count to 2.
  EXPECT_EQ(arrangement->History().Count(), 1);

  InspectorObjectPanel& maps = Panel(InspectorPanelKind::kDevice);
  maps.List().SelectObject(output);
  ASSERT_EQ(maps.List().CurrentObject(), output);
  // The key takes the same path as the assign command, so it must also report itself handled and
  // add one step.
  EXPECT_TRUE(maps.OnKey(0x0D, 0));  // Enter
  EXPECT_EQ(track->GetDeviceMap(), output);
  EXPECT_EQ(arrangement->History().Count(), 2);
  // False tells the caller that the command is still free for someone else.
  EXPECT_FALSE(maps.HandleCommand(32999));  // not the panel's
}

TEST_F(ObjectPanelTest, TheParameterMenuOffersTheMidiParametersTheDeviceLacks) {
  TextCatalogue texts;
  texts.LoadDefaults();
  // The catalogue is a local handed over by pointer, so it is taken out again before the test
  // returns.
  SetTextCatalogue(&texts);
  auto* definition = MakeObject<DeviceDefinition>(devices);
  DeviceMap* synth = Map(L"Synth", devices);
  synth->EnableMidiOutput(token);
  synth->SetDeviceDefinition(token, definition);
  auto* volume = MakeObject<Parameter>(definition);
  // Status 0xB0 with data byte 7 is MIDI controller 7. The device thereby owns that controller,
  // and its entry in the menu of new parameters must be greyed.
  volume->SetMidiMessage(token, 0xB0, 7);
  track->SetDeviceMap(token, synth);
  ShowTrack();

  RecordingMenuSink sink;
  {
    MenuBuilder menu(sink);
    EXPECT_TRUE(inspector.BuildPanelMenu(menu, InspectorPanelKind::kParameter));
  }
  // Compares only the end of each logged line, so the tests need not know what stands before it.
  // The size check comes first because line.size() - tail.size() would wrap around for a line
  // shorter than the tail.
  const auto logged = [&sink](const std::wstring& tail) {
    return std::any_of(sink.log.begin(), sink.log.end(), [&](const std::wstring& line) {
      return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    });
  };
  EXPECT_TRUE(logged(L":grey 32979"));  // Unassign Parameter: none assigned
  EXPECT_TRUE(logged(L"] New MIDI Parameter"));
  EXPECT_TRUE(logged(L"] CC 00-31"));
  // The controller items have consecutive ids starting at 33048: controller 7 is 33048 + 7 =
  // 33055, controller 3 is 33051 and controller 119 is 33167.
  EXPECT_TRUE(logged(L":33055 CC 07: Volume"));
  EXPECT_TRUE(logged(L":grey 33055"));  // the device has it
  EXPECT_TRUE(logged(L":33051 CC 03"));
  EXPECT_FALSE(logged(L":grey 33051"));
  EXPECT_TRUE(logged(L":33043 "));  // Pitch Bend, in the catalogue's text
  // Controller names are looked up at 0x30060 plus the number. Either form passes, with a name
  // from the catalogue or with the bare number.
  EXPECT_TRUE(logged(L":33167 CC 119: " + GetText(0x30060 + 119)) || logged(L":33167 CC 119"));

  // The other panels: their unassign items, greyed without an assignment.
  RecordingMenuSink device;
  {
    MenuBuilder menu(device);
    inspector.BuildPanelMenu(menu, InspectorPanelKind::kDevice);
  }
  // The track has the synth assigned, so the device's unassign item is enabled here.
  EXPECT_NE(std::find(device.log.begin(), device.log.end(), L"1:enable 32977"), device.log.end());
  // Without a track there is nothing to build a menu for, and the builder's caller learns it from
  // the false result.
  inspector.SetTrack(nullptr);
  {
    MenuBuilder menu(device);
    EXPECT_FALSE(inspector.BuildPanelMenu(menu, InspectorPanelKind::kDevice));
  }
  SetTextCatalogue(nullptr);
}

TEST_F(ObjectPanelTest, AutoAssignSelectsTheInputMapAndAgainDeselectsIt) {
  TextCatalogue texts;
  texts.LoadDefaults();
  SetTextCatalogue(&texts);
  ShowTrack();
  InspectorObjectPanel& inputs = Panel(InspectorPanelKind::kInput);
  inputs.List().SelectObject(input);
  ASSERT_EQ(inputs.List().CurrentObject(), input);
  // The command is a toggle on the arrangement, not on the track: the same call sets the selected
  // map and, when that map is already set, clears it.
  EXPECT_TRUE(inputs.HandleCommand(InspectorObjectPanel::kAutoInputCommand));
  EXPECT_EQ(arrangement->GetAutoMidiInputMap(), input);
  EXPECT_TRUE(inputs.HandleCommand(InspectorObjectPanel::kAutoInputCommand));
  EXPECT_EQ(arrangement->GetAutoMidiInputMap(), nullptr);
  // Each toggle is its own undo step, so undoing the last one brings the map back instead of
  // clearing both.
  ASSERT_EQ(arrangement->History().Count(), 2);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Deselect auto-assign input map");
  ASSERT_TRUE(arrangement->History().Undo());
  EXPECT_EQ(arrangement->GetAutoMidiInputMap(), input);
  SetTextCatalogue(nullptr);
}

TEST_F(ObjectPanelTest, TheListMenuAssignsOrUnassignsTheSelectedObject) {
  TextCatalogue texts;
  texts.LoadDefaults();
  SetTextCatalogue(&texts);
  track->SetInputMap(token, input);
  // Builds the menu afresh on each call and returns its ids as one string. The menu is made from
  // the track and object alone, so no inspector has to show the track.
  const auto items = [&](InspectorPanelKind kind, const DatabaseObject& object) {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      BuildObjectListMenu(menu, kind, *track, object);
    }
    return LoggedMenuIds(sink);
  };
  // The track's own input map: unassign, and the auto-assign item.
  // Every menu ends with the object's properties.
  EXPECT_EQ(items(InspectorPanelKind::kInput, *input), L"32976 ;---;33038 ;uncheck 33038;---;32843 ;");
  // With no input map assigned, the single unassign item 32976 gives way to 33036 and 33037; the
  // auto-assign item stays as it was.
  track->SetInputMap(token, nullptr);
  EXPECT_EQ(items(InspectorPanelKind::kInput, *input), L"33036 ;33037 ;---;33038 ;uncheck 33038;---;32843 ;");
  EXPECT_EQ(items(InspectorPanelKind::kDevice, *output), L"33039 ;---;32843 ;");
  // The device menu swaps one item for another: 33039 assigns while the map is not the track's,
  // 32977 unassigns once it is.
  track->SetDeviceMap(token, output);
  EXPECT_EQ(items(InspectorPanelKind::kDevice, *output), L"32977 ;---;32843 ;");
  EXPECT_EQ(items(InspectorPanelKind::kDevice, *devices), L"32843 ;");  // a folder: nothing to assign
  SetTextCatalogue(nullptr);
}

TEST_F(ObjectPanelTest, AChangeBelowTheRootNarrowsTheListAgainKeepingSelectionAndScroll) {
  // Enough rows for the list to be scrolled to 40; the assertion after the scroll proves that the
  // position was not cut down.
  for (int i = 0; i < 80; ++i) Map(L"Synth", devices);
  ShowTrack();
  InspectorObjectPanel& maps = Panel(InspectorPanelKind::kDevice);
  // The panel watches the whole project although its list starts lower. Watching the folder alone
  // would miss a map that appears beside it.
  ASSERT_EQ(maps.WatchedRoot(), project.get());
  ASSERT_EQ(maps.ListRoot(), devices);
  maps.List().SelectObject(output);
  maps.List().list.SetScrollPosition(40);
  ASSERT_EQ(maps.List().list.ScrollPosition(), 40);

  // A map beside the folder: the project holds listed objects in two
  // places, so the list starts at the project.
  Folder* other = MakeObject<Folder>();
  Map(L"Elsewhere", other);
  SignalQueue::DeliverPending();
  EXPECT_EQ(maps.ListRoot(), project.get());
  // The panel's root and the list's own subject are separate values and have to move together.
  EXPECT_EQ(maps.List().GetSubject(token), project.get());
  EXPECT_EQ(maps.List().CurrentObject(), output) << "the selection stays";
  EXPECT_EQ(maps.List().list.ScrollPosition(), 40) << "the scroll position stays";

  // Gone again: back to the folder; a change inside it keeps the root.
  other->Delete(token);
  // Deleting the only other holder lets the root step down again, and the selected object survives
  // this second move too.
  SignalQueue::DeliverPending();
  EXPECT_EQ(maps.ListRoot(), devices);
  EXPECT_EQ(maps.List().CurrentObject(), output);
  Map(L"One more", devices);
  SignalQueue::DeliverPending();
  EXPECT_EQ(maps.ListRoot(), devices);
}

TEST_F(ObjectPanelTest, AHiddenInspectorsPanelsLetGoOfTheTrack) {
  track->SetDeviceMap(token, output);
  // The helper brings the inspector on show with the track; the assertions below confirm the
  // starting state before it is hidden.
  ShownInspector shown(token, inspector, *arrangement, track);
  InspectorObjectPanel& device = Panel(InspectorPanelKind::kDevice);
  ASSERT_EQ(device.GetTrack(), track);
  ASSERT_EQ(device.Assigned(), output);

  // No signals are delivered between hiding and the checks, so the panels must let go within the
  // call itself.
  inspector.SetShown(false);
  EXPECT_EQ(device.GetTrack(), nullptr);
  EXPECT_EQ(device.Assigned(), nullptr);
  EXPECT_EQ(device.WatchedRoot(), nullptr);
  // The list's subject is cleared as well, so a hidden list holds on to no part of the project.
  EXPECT_EQ(device.List().GetSubject(token), nullptr);
}
