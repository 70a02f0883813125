/*
 * Turns stored device mapping values into list rows and back, and derives control states and
 * captions from the chosen rows, without touching a window. Row numbers link the steps: a list is
 * built, the dialog reports a row, and the row is translated back against that same list. So
 * MidiPortChoiceOf needs the very MidiPortList that was shown, because its fixedRows differs from
 * one mapping to the next. The channel layout table is the only data kept between calls.
 */
#include "dialogs/properties/device_mapping_choices.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "devices/audio/channel_layout_names.h"

namespace {

constexpr int kNamedLayouts = 9;
constexpr int kMostPlainChannels = 32;
constexpr std::uint32_t kMostMidiDevices = 4096;

std::vector<ChannelLayoutChoice> MakeLayoutChoices() {
  using namespace channel_layout;
  std::vector<ChannelLayoutChoice> choices = {
      {L"None", 0},
      {L"Mono (1 channel)", kMono},
      {L"Stereo (2 channels)", kStereo},
      {L"LCR (3 channels)", kLcr},
      {L"Quad Surround (4 channels)", kQuad},
      {L"5.0 Surround (5 channels)", kSurround50},
      {L"5.1 Surround (6 channels)", kSurround51},
      {L"6.1 Surround (7 channels)", kSurround61},
      {L"7.1 Surround (8 channels)", kSurround71},
  };
  // Starts at 2 because the named rows already hold one channel. The count goes into the top byte
  // with no speaker bits below it: n = 2 gives 0x02000000 in row 9, n = 32 lands in row 39.
  for (std::uint32_t n = 2; n <= kMostPlainChannels; ++n)
    choices.push_back({fmt::format(L"Mono ({} channels)", n), n << 24});
  return choices;
}

}  // namespace

std::span<const ChannelLayoutChoice> ChannelLayoutChoices() {
  // Built on the first call and never changed, so the returned span stays valid and row numbers
  // stay the same while the program runs.
  static const std::vector<ChannelLayoutChoice> choices = MakeLayoutChoices();
  return choices;
}

int ChannelLayoutRowOf(ChannelLayout code) {
  const auto choices = ChannelLayoutChoices();
  const auto found = std::find_if(choices.begin(), choices.end(), [code](const auto& c) { return c.code == code; });
  return found != choices.end() ? static_cast<int>(found - choices.begin()) : -1;
}

ChannelLayout ChannelLayoutOfRow(int row) {
  const auto choices = ChannelLayoutChoices();
  return row >= 0 && static_cast<std::size_t>(row) < choices.size() ? choices[std::size_t(row)].code : 0;
}

std::vector<std::wstring> MidiDeviceNames(MidiDriver& driver, MidiDirection direction) {
  std::vector<std::wstring> names;
  // The first device that fails ends the list; the upper bound ends the loop even for a driver
  // that never reports an error.
  for (std::uint32_t device = 0; device < kMostMidiDevices; ++device) {
    MidiCaps caps;
    if (driver.Capabilities(direction, device, caps) != kMidiNoError) break;
    names.push_back(std::move(caps.name));
  }
  return names;
}

std::wstring UnavailablePortText(const std::wstring& port) { return fmt::format(L"<{}: {}>", L"Unavailable", port); }

// Rows 0 and 1 are fixed, and a stored port overrides anyPort for the selection. With configured
// {A, B}, present {B} and port A, the rows become none, any, unavailable A, B, with fixedRows 3
// and selected 2. With port B they are none, any, B, with fixedRows 2 and selected 2.
MidiPortList MakeMidiPortList(std::span<const std::wstring> configured, std::span<const std::wstring> present,
                              bool anyPort, const std::wstring& port, const std::wstring& noneText,
                              const std::wstring& anyText) {
  MidiPortList list;
  list.rows = {noneText, anyText};
  list.selected = anyPort ? 1 : 0;
  bool portShown = false;
  for (const std::wstring& name : configured) {
    if (std::find(present.begin(), present.end(), name) == present.end()) continue;
    // Of several rows with the same name the first is selected.
    if (!port.empty() && name == port && !portShown) {
      // Taken before push_back, so the size is the row this name is about to get.
      list.selected = static_cast<int>(list.rows.size());
      portShown = true;
    }
    list.rows.push_back(name);
  }
  if (!port.empty() && !portShown) {
    // Inserting shifts the port rows down by one; selected needs no correction because it is set
    // to the new row here.
    list.rows.insert(list.rows.begin() + 2, UnavailablePortText(port));
    list.fixedRows = 3;
    list.selected = 2;
  }
  return list;
}

MidiPortChoice MidiPortChoiceOf(const MidiPortList& list, int row) {
  if (row <= 0) return MidiPortChoice::None;
  if (row == 1) return MidiPortChoice::Any;
  // Row 2 is the unavailable port when fixedRows is 3, but a real port when it is 2. Rows past the
  // end also give Keep, so a Port answer is a valid index into rows.
  if (row < list.fixedRows) return MidiPortChoice::Keep;
  return static_cast<std::size_t>(row) < list.rows.size() ? MidiPortChoice::Port : MidiPortChoice::Keep;
}

MappingControlStates MappingControlStatesOf(const MappingChoices& c) {
  MappingControlStates s;
  const bool bus = c.type == 1;
  const bool interfaces = c.type == 0;
  const bool plugin = c.type == 2;
  // A bus counts as linked whatever the box says.
  const bool linked = bus || c.linked;
  s.link = !bus && c.definition > 0;
  s.linkForcedOn = bus;
  s.index = bus || (c.definition > 0 && c.linked);
  s.ports = interfaces;
  s.plugin = plugin;
  s.filter = plugin || (interfaces && c.midiInput > 0);
  s.filterChannel = s.filter && c.filter;
  s.transpose = interfaces && c.midiInput > 0;
  s.thru = s.transpose && c.midiOutput > 0;
  s.output = plugin || (interfaces && c.midiOutput > 0);
  s.instrument = s.output || linked;
  // Only the interfaces type needs an audio interface before its mixer channels can be set; the
  // other types have them at once.
  s.source = !interfaces || c.audio > 0;
  s.target = s.source;
  s.sourceFirst = s.source && c.source > 0;
  s.targetFirst = s.target && c.target > 0;
  return s;
}

MappingLabels MappingLabelsOf(const MappingChoices& c) {
  if (c.type == 1)
    return {L"MIDI input configuration", L"MIDI output configuration", L"Mixer input (bus return)",
            L"Mixer output (bus send)"};
  if (c.type == 2 || c.type == 3)
    return {L"MIDI input configuration (plugin output)", L"MIDI output configuration (plugin input)",
            L"Mixer input (plugin output)", L"Mixer output (plugin input)"};
  const bool midi = c.midiInput > 0 || c.midiOutput > 0;
  const bool nothing = !midi && c.audio == 0;
  const bool inputOnly = c.midiInput > 0 && c.midiOutput == 0 && c.audio == 0;
  const bool audioIn = c.audio > 0 && c.source > 0 && c.target == 0 && !midi;
  const bool audioOut = c.audio > 0 && c.target > 0 && c.source == 0 && !midi;
  // Plain captions serve a mapping with nothing chosen, or an unlinked one with only MIDI input,
  // only an audio source or only an audio target. MIDI input alone gets them, but MIDI input with
  // MIDI output, or with the link checked, gets the device captions below.
  if (nothing || (!c.linked && (inputOnly || audioIn || audioOut)))
    return {L"MIDI input configuration", L"MIDI output configuration", L"Mixer input", L"Mixer output"};
  return {L"MIDI input configuration (device output)", L"MIDI output configuration (device input)",
          L"Mixer input (device output)", L"Mixer output (device input)"};
}
