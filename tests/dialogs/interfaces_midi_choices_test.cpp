/*
 * Checks the rules that turn MIDI ports and stored settings into the rows and choices of the
 * Interfaces dialog, without opening a window. Ports come from a scripted MIDI driver and are
 * merged with settings into rows; a test then changes check marks or flags and either collects the
 * rows back into settings or compares them with the ports of the control surfaces. The choice of a
 * surface's port is tested on a plain list of names. The tests share no state, as the ports are
 * listed anew at each call.
 */
#include "dialogs/app/interfaces_midi_choices.h"

#include <gtest/gtest.h>

#include "tests/devices/midi/loopback_midi_driver.h"

using tarvik_test::LoopbackMidiDriver;

// Named, so that a unity batch's neighbours keep their own names.
namespace interfaces_midi_choices_test {

// Inputs "In A", "In B" and a third whose description fails; outputs
// "Out A" and the software synthesizer "Synth".
SystemMidiPorts Ports() {
  LoopbackMidiDriver driver;
  driver.inputNames = {L"In A", L"In B", L"In C"};
  // Results go with the names by index. The nonzero third one ends the input list, so "In C" does
  // not appear.
  driver.inputCapsResults = {0, 0, 2};
  driver.outputNames = {L"Out A", L"Synth"};
  driver.outputTechnologies = {0, kMidiTechnologySoftwareSynth};
  return ListSystemMidiPorts(driver);
}

// The synthesizer stays in the general output list with its flag set, and is dropped only when the
// outputs for surfaces are picked.
TEST(InterfacesMidiChoices, PortsAreListedUntilOneFailsAndSoftwareSynthesizersAreKeptFromTheSurfaces) {
  const SystemMidiPorts ports = Ports();
  EXPECT_EQ(ports.inputs, (std::vector<std::wstring>{L"In A", L"In B"}));
  ASSERT_EQ(ports.outputs.size(), 2u);
  EXPECT_FALSE(ports.outputs[0].softwareSynth);
  EXPECT_TRUE(ports.outputs[1].softwareSynth);
  EXPECT_EQ(SurfaceOutputPorts(ports), (std::vector<std::wstring>{L"Out A"}));
}

// Rows follow the ports present, not the stored order: "Gone" gets no row, and "Synth", stored
// first, is found by name at row 1.
TEST(InterfacesMidiChoices, StoredPortsAreCheckedWithTheirFlagsAndNewOnesComeUncheckedIgnoringStamps) {
  InterfaceSettings settings;
  settings.midiInputs = {{L"Gone", false}, {L"In B", false, true, 5}};
  settings.midiOutputs = {{L"Synth", true, true}};
  const MidiPortRows rows = ListMidiPortRows(Ports(), settings);
  ASSERT_EQ(rows.inputs.size(), 2u);
  EXPECT_FALSE(rows.inputs[0].checked);
  EXPECT_TRUE(rows.inputs[0].setting.ignoreDriverStamps) << "a new port ignores the driver's stamps";
  EXPECT_TRUE(rows.inputs[1].checked);
  EXPECT_EQ(rows.inputs[1].setting, (MidiInputEntry{L"In B", false, true, 5})) << "the stored entry whole";
  ASSERT_EQ(rows.outputs.size(), 2u);
  EXPECT_EQ(rows.outputs[0].setting, (MidiOutputEntry{L"Out A"}));
  EXPECT_FALSE(rows.outputs[0].checked);
  EXPECT_TRUE(rows.outputs[1].checked);
  EXPECT_TRUE(rows.outputs[1].softwareSynth);
  EXPECT_TRUE(rows.outputs[1].setting.mtc);
}

// Row 0 and row 1 of the inputs are "In A" and "In B", row 0 of the outputs is "Out A". When the
// input is replaced, the number of ports stays at one, so the change has to be seen from the
// names.
TEST(InterfacesMidiChoices, OnlyAPortComingGoingOrReplacedCountsAsAChange) {
  InterfaceSettings stored;
  stored.midiInputs = {{L"In A"}};
  stored.midiOutputs = {{L"Out A"}};
  struct Case {
    const char* what;
    bool inA, inB, outA;
    bool flagsChanged;
    bool changed;
  };
  const Case cases[] = {
      {"nothing", true, false, true, false, false},
      {"only a flag", true, false, true, true, false},
      {"an input added", true, true, true, false, true},
      {"every port unchecked", false, false, false, false, true},
      {"the input replaced", false, true, true, false, true},
  };
  for (const Case& c : cases) {
    MidiPortRows rows = ListMidiPortRows(Ports(), stored);
    rows.inputs[0].checked = c.inA;
    rows.inputs[1].checked = c.inB;
    rows.outputs[0].checked = c.outA;
    if (c.flagsChanged) rows.outputs[0].setting.timingClock = true;
    // The copy goes in as the old state to compare with and comes out holding the collected ports,
    // so each case needs a fresh one.
    InterfaceSettings settings = stored;
    EXPECT_EQ(CollectMidiRows(rows, settings), c.changed) << c.what;
    // Each checked row gives one entry, so the flags of the case add up to the expected size.
    EXPECT_EQ(settings.midiInputs.size(), std::size_t(c.inA) + std::size_t(c.inB)) << c.what;
    if (c.inB) EXPECT_EQ(settings.midiInputs.back().name, L"In B") << c.what;
    EXPECT_EQ(settings.midiOutputs.size(), std::size_t(c.outA)) << c.what;
    if (c.flagsChanged) EXPECT_TRUE(settings.midiOutputs[0].timingClock) << "the flags are copied";
  }
}

// Item 0 is the empty choice, items 1 to n are the offered ports, and a stored port that is
// missing is added as item n + 1. With two ports offered, "Old" is therefore item 3.
TEST(InterfacesMidiChoices, ASurfacePortNoLongerPresentStaysAsItsUnavailableItem) {
  const std::vector<std::wstring> offered{L"In A", L"In B"};
  const SurfacePortChoice none = ListSurfacePort(offered, L"", L"<None>");
  EXPECT_EQ(none.items, (std::vector<std::wstring>{L"<None>", L"In A", L"In B"}));
  EXPECT_EQ(none.selected, 0);
  EXPECT_EQ(ListSurfacePort(offered, L"In B", L"<None>").selected, 2);
  const SurfacePortChoice gone = ListSurfacePort(offered, L"Old", L"<None>");
  EXPECT_EQ(gone.items.back(), L"<Unavailable: Old>");
  EXPECT_EQ(gone.selected, 3);

  // No selection (-1) and the empty choice both mean no port, even though a port is stored. Item 2
  // is the offered port at index 1.
  EXPECT_EQ(SurfacePortOf(offered, -1, L"Old"), L"");
  EXPECT_EQ(SurfacePortOf(offered, 0, L"Old"), L"");
  EXPECT_EQ(SurfacePortOf(offered, 2, L"Old"), L"In B");
  EXPECT_EQ(SurfacePortOf(offered, 3, L"Old"), L"Old") << "the unavailable item keeps the stored port";
}

// A conflict needs both sides: a checked row and a surface naming the same port. Inputs and
// outputs are each tried alone, with the other mark taken back first.
TEST(InterfacesMidiChoices, APortCheckedInAMidiListAndNamedByASurfaceIsAConflict) {
  MidiPortRows rows = ListMidiPortRows(Ports(), InterfaceSettings{});
  // The first surface has empty names, which must not count as a port in use.
  const std::vector<SurfaceSettings> surfaces{{L"", L""}, {L"In B", L"Out A", 8}};
  EXPECT_FALSE(SurfaceSharesMidiPort(surfaces, rows)) << "ports chosen only for a surface";
  rows.inputs[1].checked = true;
  EXPECT_TRUE(SurfaceSharesMidiPort(surfaces, rows));
  rows.inputs[1].checked = false;
  rows.outputs[0].checked = true;
  EXPECT_TRUE(SurfaceSharesMidiPort(surfaces, rows));
  rows.outputs[0].checked = false;
  rows.inputs[0].checked = true;
  EXPECT_FALSE(SurfaceSharesMidiPort(surfaces, rows)) << "an input no surface names";
}

}  // namespace interfaces_midi_choices_test
