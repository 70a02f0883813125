// The "New MIDI Parameter" sub-menu: its items, the kinds the definition
// holds greyed, the controllers' names, and which tracks offer it.
#include "editor/menus/new_midi_parameter_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/windows/menu_builder.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/objects/folder.h"
#include "tests/actions/tracks/track_fixture.h"
#include "tests/gui/windows/recording_menu_sink.h"

using namespace tarvik_test;

namespace {

class NewMidiParameterMenuTest : public TrackActionTest {
 protected:
  NewMidiParameterMenuTest() { definition = MakeObject<DeviceDefinition>(); }

  void Hold(std::uint8_t status, std::uint8_t number) {
    auto* parameter = new Parameter();
    parameter->SetMidiMessage(token, status, number);
    parameter->AttachChild(token, *definition->GetMidiParametersFolder(token), nullptr);
  }
  std::vector<std::wstring> Lines() {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      AddNewMidiParameterMenu(menu, token, *definition);
    }
    return sink.log;
  }
  static bool Has(const std::vector<std::wstring>& lines, const std::wstring& line) {
    for (const std::wstring& l : lines)
      if (l == line) return true;
    return false;
  }

  DeviceDefinition* definition = nullptr;
};

TEST_F(NewMidiParameterMenuTest, ListsTheMessagesAndControllersWithThoseHeldGreyed) {
  Hold(parameter_kind::kPitchBend, 0);
  Hold(parameter_kind::kControlChange, 7);
  const std::vector<std::wstring> lines = Lines();
  // Menu 2 is the sub-menu, 3 to 6 the controllers' four.
  const std::vector<std::wstring> head(lines.begin(), lines.begin() + 5);
  EXPECT_EQ(head, (std::vector<std::wstring>{L"2:33043 ", L"2:grey 33043", L"2:33044 ", L"2:33045 ", L"2:33046 "}));
  struct Case {
    const wchar_t* line;
    bool present;
  } cases[] = {
      {L"3:33048 CC 00: Bank Select MSB", true},
      {L"3:33051 CC 03", true},  // a controller without a name
      {L"3:33055 CC 07: Volume", true},
      {L"3:grey 33055", true},  // held already
      {L"3:grey 33048", false},
      {L"2:[3] CC 00-31", true},
      {L"2:[4] CC 32-63", true},
      {L"2:[5] CC 64-95", true},
      {L"6:33167 CC 119", true},
      {L"2:[6] CC 96-119", true},
      {L"2:33047 ", true},
      {L"1:[2] New MIDI Parameter", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Has(lines, c.line), c.present) << std::wstring(c.line);
  EXPECT_EQ(lines.back(), L"1:[2] New MIDI Parameter");
  EXPECT_EQ(lines[lines.size() - 2], L"2:33047 ") << "SysEx comes after the controllers";
}

TEST_F(NewMidiParameterMenuTest, OfferedByTheNearestMappingUpTheChainWithMidiOutOrAPlugin) {
  Build("A0 B1");
  auto* midi = MakeObject<DeviceMap>();
  midi->SetDeviceDefinition(token, definition);
  auto* plugin = MakeObject<DeviceMap>();
  plugin->SetDeviceDefinition(token, definition);
  plugin->SetPluginFile(token, L"C:\\Plug.dll", 1, -1);
  struct Case {
    const char* what;
    DeviceMap* map;
    bool midiOut, onHost;
    bool offered;
  } cases[] = {
      {"no mapping", nullptr, false, false, false},
      {"a mapping without MIDI out", midi, false, false, false},
      {"MIDI out", midi, true, false, true},
      {"a plug-in", plugin, false, false, true},
      {"MIDI out on the track's host", midi, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.midiOut)
      midi->EnableMidiOutput(token);
    else
      midi->DisableMidiOutput(token);
    Named('A')->SetDeviceMap(token, c.onHost ? c.map : nullptr);
    Named('B')->SetDeviceMap(token, c.onHost ? nullptr : c.map);
    arrangement->RebuildTrackStructure(token);
    EXPECT_EQ(NewMidiParameterDefinition(*Named('B')), c.offered ? definition : nullptr);
  }
}

}  // namespace
