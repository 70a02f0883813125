// The input and output items of a track's selector menus: which mappings
// are listed, the check mark on the current one and the extra items.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/views/object_selector_menu.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "tests/gui/views/object_selector_fixture.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

using SelectorLines = std::vector<std::wstring>;

TEST_F(ObjectSelectorItemsTest, InputsListTheInputMapsCheckTheCurrentAndOfferUnassign) {
  ASSERT_EQ(arrangement->GetFocusTrack(), track);
  // No map of its own, no automatic one: no separator, no unassign item.
  EXPECT_EQ(Inputs(other), (SelectorLines{L"1:500 Keys && Pads", L"2:501 Mic", L"1:[2] Mics", L"1:33038 "}));
  EXPECT_EQ(ids, (std::vector<std::int32_t>{midiIn->GetId(), audioIn->GetId()}));
  other->SetInputMap(token, audioIn);
  EXPECT_EQ(Inputs(other), (SelectorLines{L"1:500 Keys && Pads", L"2:501 Mic", L"1:[2] Mics", L"2:check 501",
                                          L"1:---", L"1:32976 Unassign: Mic", L"1:33038 "}));
  // The focus track shows the automatic input as current, without an
  // unassign item, and has the auto-assign item checked.
  arrangement->SetAutoAudioInputMap(token, audioIn);
  EXPECT_EQ(Inputs(track), (SelectorLines{L"1:500 Keys && Pads", L"2:501 Mic", L"1:[2] Mics", L"2:check 501",
                                          L"1:---", L"1:33038 ", L"1:check 33038"}));
}

TEST_F(ObjectSelectorItemsTest, OutputsListTheAudioOutputMaps) {
  RecordingMenuSink sink;
  {
    MenuBuilder menu(sink);
    ObjectSelectorMenu::AddOutputItems(menu, 700, token, *track, ids);
  }
  EXPECT_EQ(sink.log, (SelectorLines{L"1:700 Out"}));
  EXPECT_EQ(ids, (std::vector<std::int32_t>{output->GetId()}));
}

TEST_F(ObjectSelectorItemsTest, DevicesLeaveOutInputsOutputsAndBusesThatWouldFeedTheirOwnChain) {
  auto* send = MakeObject<DeviceMap>();
  send->SetName(token, L"Bus 2");
  send->SetBusIndex(token, 2);
  auto* synth = MakeObject<DeviceMap>();
  synth->SetName(token, L"Synth");
  synth->EnableMidiOutput(token);
  const auto devices = [&](Track& t) {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      ObjectSelectorMenu::AddDeviceItems(menu, 900, token, t, ids);
    }
    return sink.log;
  };
  EXPECT_EQ(devices(*track), (SelectorLines{L"1:900 Bus 2", L"1:901 Synth"}));
  // The track's chain host returns bus 2: the bus goes; the current device
  // is checked and can be unassigned.
  auto* busReturn = MakeObject<DeviceMap>();
  busReturn->SetBusIndex(token, 2);
  busReturn->EnableAudio(token);
  busReturn->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
  ASSERT_TRUE(busReturn->IsBusWithAudioOutput());
  other->SetDeviceMap(token, busReturn);
  track->MutableDerived().chainHost = other;
  track->SetDeviceMap(token, synth);
  EXPECT_EQ(devices(*track), (SelectorLines{L"1:900 Synth", L"1:check 900", L"1:---", L"1:32977 Unassign: Synth"}));
  // A track in the chain below returning the bus rules it out as well.
  other->SetDeviceMap(token, nullptr);
  track->SetDeviceMap(token, busReturn);
  EXPECT_EQ(devices(*other), (SelectorLines{L"1:900 Synth"}));
}

TEST_F(ObjectSelectorItemsTest, EffectsLeaveOutBusReturnsTheChainSendsTo) {
  auto* reverb = MakeObject<DeviceMap>();
  reverb->SetName(token, L"Reverb");
  reverb->SetPluginFile(token, L"verb.dll", 1, 0);
  reverb->EnableAudio(token);
  reverb->SetAudioInputChannels(token, channel_layout::kStereo, 0);
  reverb->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
  auto* busReturn = MakeObject<DeviceMap>();
  busReturn->SetName(token, L"Return 3");
  busReturn->SetBusIndex(token, 3);
  busReturn->EnableAudio(token);
  busReturn->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
  auto* send = MakeObject<DeviceMap>();
  send->SetName(token, L"Send 3");
  send->SetBusIndex(token, 3);
  const auto effects = [&](Track& t, bool withCurrent) {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      ObjectSelectorMenu::AddEffectItems(menu, 40, token, t, ids, withCurrent);
    }
    return sink.log;
  };
  EXPECT_EQ(effects(*track, false), (SelectorLines{L"1:40 Reverb", L"1:41 Return 3"}));
  // The track sends to bus 3 itself: its return is left out, unless the
  // menu shows the current device (then the track's own map does not count).
  track->SetDeviceMap(token, send);
  EXPECT_EQ(effects(*track, false), (SelectorLines{L"1:40 Reverb"}));
  EXPECT_EQ(effects(*track, true), (SelectorLines{L"1:40 Reverb", L"1:41 Return 3", L"1:---", L"1:32977 Unassign: Send 3"}));
  // A track below in the chain sends to it; and the master chain has no returns.
  track->SetDeviceMap(token, nullptr);
  other->SetDeviceMap(token, send);
  other->MutableDerived().chainHost = track;
  EXPECT_EQ(effects(*track, false), (SelectorLines{L"1:40 Reverb"}));
  other->MutableDerived().chainHost = nullptr;
  track->MutableDerived().masterChainMember = true;
  EXPECT_EQ(effects(*track, false), (SelectorLines{L"1:40 Reverb"}));
}

TEST_F(ObjectSelectorItemsTest, ParametersOfTheDeviceTrackAreCheckedWhereParameterTracksCarryThem) {
  auto* definition = MakeObject<DeviceDefinition>();
  auto* map = MakeObject<DeviceMap>();
  map->SetDeviceDefinition(token, definition);
  std::vector<Parameter*> parameters;
  for (int i = 0; i < 513; ++i) {
    parameters.push_back(MakeObject<Parameter>(definition));
    parameters.back()->SetName(token, L"p" + std::to_wstring(i));
    if (i % 2 == 0) parameters.back()->SetKind(token, parameter_kind::kPlugin);
  }
  parameters[2]->SetShowInMixer(token, true, false);
  Track* device = Add(0);
  device->SetDeviceMap(token, map);
  device->MutableDerived().chainHost = track;
  const auto lane = [&](int level, Parameter* parameter) {
    Track* t = Add(level);
    t->SetParameterTrack(token, true);
    t->SetParameter(token, parameter);
    return t;
  };
  Track* carrying = lane(1, parameters[5]);
  Track* instrument = Add(1);
  instrument->SetDeviceMap(token, synthMap());
  lane(2, parameters[6]);  // under a track with a device of its own
  lane(0, parameters[7]);  // not under the device track

  RecordingMenuSink sink;
  {
    MenuBuilder menu(sink);
    // From a track in the device track's chain.
    carrying->MutableDerived().chainHost = device;
    ObjectSelectorMenu::AddParameterItems(menu, 1000, token, *carrying, ids);
  }
  EXPECT_EQ(ids.size(), 512u);
  EXPECT_EQ(ids.back(), parameters[511]->GetId());
  std::vector<std::wstring> checks;
  for (const std::wstring& line : sink.log)
    if (line.find(L"check") != std::wstring::npos) checks.push_back(line);
  EXPECT_EQ(checks, (SelectorLines{L"1:check 1005"}));

  // The editor's list: plug-in parameters only, the mixer's checked.
  RecordingMenuSink editorSink;
  int checked = 0, unchecked = 0;
  {
    MenuBuilder menu(editorSink);
    ObjectSelectorMenu::AddEditorParameterItems(menu, 2000, token, *device, ids, true, checked, unchecked);
  }
  EXPECT_EQ(ids.size(), 257u);
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(unchecked, 256);
  EXPECT_NE(std::find(editorSink.log.begin(), editorSink.log.end(), L"1:check 2001"), editorSink.log.end());
  // No device track up the chain: nothing.
  RecordingMenuSink none;
  {
    MenuBuilder menu(none);
    ObjectSelectorMenu::AddParameterItems(menu, 1000, token, *other, ids);
  }
  EXPECT_TRUE(none.log.empty());
}

TEST_F(ObjectSelectorItemsTest, PresetsOfAPluginMappingComeWithThePresetCommands) {
  auto* definition = MakeObject<DeviceDefinition>();
  auto* plugin = MakeObject<DeviceMap>();
  plugin->SetPluginFile(token, L"synth.dll", 7, 0);
  plugin->SetDeviceDefinition(token, definition);
  auto* program = MakeObject<Preset>(definition);
  program->SetName(token, L"Init");
  program->SetKind(token, 1);
  auto* bank = MakeObject<Preset>(definition);
  bank->SetName(token, L"Bank");
  bank->SetKind(token, 8);
  auto* stored = MakeObject<Preset>(bank);
  stored->SetName(token, L"Pad");
  stored->SetKind(token, 7);
  track->SetDeviceMap(token, plugin);
  track->SetPreset(token, stored);
  const auto presets = [&](bool loaded) {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      ObjectSelectorMenu::AddPresetItems(menu, 300, token, *track, ids, loaded);
    }
    return sink.log;
  };
  // The mapping got its definition after its plug-in file: its index is
  // negative, so the preset cannot be unassigned; the commands begin the
  // next column. The bank holds presets and is not the current one: only
  // its content is listed.
  const SelectorLines expected{L"1:300 Init", L"2:301 Pad", L"1:[2] Bank", L"2:check 301", L"1:32981  |",
                               L"1:grey 32981", L"1:32982 ", L"1:grey 32982", L"1:32983 ", L"1:grey 32983",
                               L"1:32984 ", L"1:grey 32984", L"1:32985 ", L"1:grey 32985", L"1:---", L"1:32986 ",
                               L"1:grey 32986", L"1:32987 ", L"1:grey 32987", L"1:32988 ", L"1:grey 32988",
                               L"1:32989 ", L"1:grey 32989", L"1:---", L"1:32990 ", L"1:grey 32990"};
  EXPECT_EQ(presets(false), expected);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{program->GetId(), stored->GetId()}));
  // With an index: "Unassign: {}" opens the column; a loaded instance
  // greys nothing; a bank with programs offers no storing.
  plugin->SetPluginFile(token, L"synth.dll", 7, 0);
  stored->SetKind(token, 9);
  const SelectorLines loaded = presets(true);
  ASSERT_GE(loaded.size(), 7u);
  EXPECT_EQ(loaded[4], L"1:32978 Unassign: Pad |");
  EXPECT_EQ(loaded[5], L"1:---");
  EXPECT_EQ(loaded[6], L"1:32981 ");
  EXPECT_EQ(std::count_if(loaded.begin(), loaded.end(), [](const std::wstring& l) { return l.find(L"grey") != std::wstring::npos; }), 0);
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), L"1:32985 "), 0);
}

}  // namespace
