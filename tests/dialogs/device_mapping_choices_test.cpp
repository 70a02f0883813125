// The Device Mapping Properties' rules: the layout list, the MIDI port
// lists built from the configured and the present ports, and the enabled
// controls and captions for the choices a user makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/properties/device_mapping_choices.h"
#include "tests/devices/midi/loopback_midi_driver.h"

namespace {

using Names = std::vector<std::wstring>;

// Checks the dialog's rules as plain functions, with no window open. The layout list is looked up
// from row to code and back. Port lists are built from configured and present names, and their
// rows are then turned back into the choice they stand for. The last two tests feed a set of user
// choices in and compare the enabled controls and the captions that come out, one table row per
// situation.
TEST(DeviceMappingChoicesTest, TheLayoutListHoldsFortyCodesAndAnUnknownCodeHasNoRow) {
  const auto choices = ChannelLayoutChoices();
  ASSERT_EQ(choices.size(), 40u);
  EXPECT_EQ(choices[4].name, L"Quad Surround (4 channels)");
  // The top byte agrees with the channel count in the name: 0x4000033 has 4 there, and 0x20000000
  // in the last row has 0x20, which is 32.
  EXPECT_EQ(choices[4].code, 0x4000033u);
  EXPECT_EQ(choices[8].code, 0x80000FFu);
  // The mono rows begin here with 2 channels and end at row 39 with 32, so a mono row's number is
  // 7 more than its channel count at both ends.
  EXPECT_EQ(choices[9].name, L"Mono (2 channels)");
  EXPECT_EQ(choices[9].code, 0x2000000u);
  EXPECT_EQ(choices[39].name, L"Mono (32 channels)");
  EXPECT_EQ(choices[39].code, 0x20000000u);
  EXPECT_EQ(ChannelLayoutRowOf(0x600003F), 6);
  EXPECT_EQ(ChannelLayoutRowOf(0x3000013), -1) << "a custom set of speakers";
  // No row gives code 0, so the -1 of an unknown code does not lead back to that code; a caller
  // that must keep it has to remember it itself.
  EXPECT_EQ(ChannelLayoutOfRow(-1), 0u);
}

TEST(DeviceMappingChoicesTest, PortListsShowPresentConfiguredPortsAndKeepAnAbsentOne) {
  struct Case {
    const char* what;
    Names configured, present;
    bool any;
    std::wstring port;
    Names rows;
    // The fixed count is the number of rows ahead of the real ports: 2 for none and any, or 3 when
    // the unavailable row is there too.
    int selected, fixed;
  };
  // An absent port gets a row only if the mapping uses it: A does in the first case, but not in
  // the second. There C is left out as well, being present but not configured.
  const Case cases[] = {
      {"the mapping's port is absent", {L"A", L"B"}, {L"B"}, false, L"A",
       {L"<None>", L"<Any>", L"<Unavailable: A>", L"B"}, 2, 3},
      {"the first configured port is absent", {L"A", L"B"}, {L"B", L"C"}, false, L"", {L"<None>", L"<Any>", L"B"}, 0, 2},
      {"the mapping's port is present", {L"A", L"B"}, {L"A", L"B"}, false, L"B", {L"<None>", L"<Any>", L"A", L"B"}, 3, 2},
      {"any available port", {L"A"}, {L"A"}, true, L"", {L"<None>", L"<Any>", L"A"}, 1, 2},
  };
  for (const Case& c : cases) {
    const MidiPortList list = MakeMidiPortList(c.configured, c.present, c.any, c.port, L"<None>", L"<Any>");
    EXPECT_EQ(list.rows, c.rows) << c.what;
    EXPECT_EQ(list.selected, c.selected) << c.what;
    EXPECT_EQ(list.fixedRows, c.fixed) << c.what;
  }
  // The first case's list again, now read from row to choice: rows 0 to 2 are fixed, and row 3 is
  // the first that names a port.
  const MidiPortList absent = MakeMidiPortList(Names{L"A", L"B"}, Names{L"B"}, false, L"A", L"<None>", L"<Any>");
  EXPECT_EQ(MidiPortChoiceOf(absent, 0), MidiPortChoice::None);
  EXPECT_EQ(MidiPortChoiceOf(absent, 1), MidiPortChoice::Any);
  EXPECT_EQ(MidiPortChoiceOf(absent, 2), MidiPortChoice::Keep) << "the unavailable row keeps the port";
  EXPECT_EQ(MidiPortChoiceOf(absent, 3), MidiPortChoice::Port);
}

TEST(DeviceMappingChoicesTest, DeviceNamesComeFromTheDriverUntilItFails) {
  tarvik_test::LoopbackMidiDriver driver;
  driver.inputNames = {L"In 1", L"In 2"};
  driver.outputNames = {L"Out 1"};
  EXPECT_EQ(MidiDeviceNames(driver, MidiDirection::Input), (Names{L"In 1", L"In 2"}));
  EXPECT_EQ(MidiDeviceNames(driver, MidiDirection::Output), (Names{L"Out 1"}));
  // The first device's query succeeds and the second one's fails: the list ends there and keeps
  // the name it already has.
  driver.inputCapsResults = {0, 6};
  EXPECT_EQ(MidiDeviceNames(driver, MidiDirection::Input), (Names{L"In 1"}));
}

TEST(DeviceMappingChoicesTest, ControlsEnableByTypeDefinitionPortsAndLayouts) {
  struct Case {
    const char* what;
    MappingChoices choices;
    // The expected states, in the order in which the checks below read them; the table rows fill
    // them by position, so a flag put in between shifts all that follow.
    bool link, forced, index, ports, plugin, filter, transpose, thru, output, instrument, source, sourceFirst;
  };
  // Choices not named in a row are zero or false. A definition is what makes the link box
  // available; without one it is disabled, and a bus has it forced on.
  const Case cases[] = {
      {"mixer bus", {.type = 1}, false, true, true, false, false, false, false, false, false, true, true, false},
      {"interfaces without definition", {.type = 0, .linked = true}, false, false, false, true, false, false, false,
       false, false, true, false, false},
      {"interfaces linked to an instance", {.type = 0, .definition = 1, .linked = true}, true, false, true, true,
       false, false, false, false, false, true, false, false},
      {"MIDI in and out", {.type = 0, .midiInput = 2, .midiOutput = 3}, false, false, false, true, false, true, true,
       true, true, true, false, false},
      {"audio with a source layout", {.type = 0, .audio = 1, .source = 2}, false, false, false, true, false, false,
       false, false, false, false, true, true},
      {"plug-in", {.type = 2, .definition = 1}, true, false, false, false, true, true, false, false, true, true, true,
       false},
      {"ReWire", {.type = 3}, false, false, false, false, false, false, false, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    const MappingControlStates s = MappingControlStatesOf(c.choices);
    EXPECT_EQ(s.link, c.link) << c.what;
    EXPECT_EQ(s.linkForcedOn, c.forced) << c.what;
    EXPECT_EQ(s.index, c.index) << c.what;
    EXPECT_EQ(s.ports, c.ports) << c.what;
    EXPECT_EQ(s.plugin, c.plugin) << c.what;
    EXPECT_EQ(s.filter, c.filter) << c.what;
    EXPECT_EQ(s.transpose, c.transpose) << c.what;
    EXPECT_EQ(s.thru, c.thru) << c.what;
    EXPECT_EQ(s.output, c.output) << c.what;
    EXPECT_EQ(s.instrument, c.instrument) << c.what;
    EXPECT_EQ(s.source, c.source) << c.what;
    // There is no expected value of its own for the target: both layout lists must be enabled
    // together, so it is held to the source's.
    EXPECT_EQ(s.target, c.source) << c.what;
    EXPECT_EQ(s.sourceFirst, c.sourceFirst) << c.what;
  }
  // The filter's channel needs the filter box checked and the filter itself available. The plug-in
  // has both; the interface mapping has no input port, which leaves the filter disabled.
  EXPECT_TRUE(MappingControlStatesOf({.type = 2, .filter = true}).filterChannel);
  EXPECT_FALSE(MappingControlStatesOf({.type = 0, .filter = true}).filterChannel) << "no input port";
}

TEST(DeviceMappingChoicesTest, CaptionsNameTheSideTheDeviceIsSeenFrom) {
  struct Case {
    MappingChoices choices;
    std::wstring inputGroup, source;
  };
  // For interfaces the captions speak of the device's output once the mapping is linked, or has
  // both MIDI directions, or has both audio layouts. One direction or one layout alone keeps the
  // plain caption, as the rows with only an input, a source or a target show.
  const Case cases[] = {
      {{.type = 1}, L"MIDI input configuration", L"Mixer input (bus return)"},
      {{.type = 3}, L"MIDI input configuration (plugin output)", L"Mixer input (plugin output)"},
      {{.type = 0}, L"MIDI input configuration", L"Mixer input"},
      {{.type = 0, .midiInput = 2}, L"MIDI input configuration", L"Mixer input"},
      {{.type = 0, .audio = 1, .source = 1}, L"MIDI input configuration", L"Mixer input"},
      {{.type = 0, .audio = 1, .target = 1}, L"MIDI input configuration", L"Mixer input"},
      {{.type = 0, .midiInput = 2, .linked = true}, L"MIDI input configuration (device output)",
       L"Mixer input (device output)"},
      {{.type = 0, .midiInput = 2, .midiOutput = 2}, L"MIDI input configuration (device output)",
       L"Mixer input (device output)"},
      {{.type = 0, .audio = 1, .source = 1, .target = 1}, L"MIDI input configuration (device output)",
       L"Mixer input (device output)"},
  };
  for (const Case& c : cases) {
    const MappingLabels labels = MappingLabelsOf(c.choices);
    EXPECT_EQ(labels.inputGroup, c.inputGroup) << c.choices.type << " " << c.choices.midiInput;
    EXPECT_EQ(labels.source, c.source) << c.choices.type << " " << c.choices.audio;
  }
}

}  // namespace
