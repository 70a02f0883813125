#pragma once
// What the Device Mapping Properties decide: the channel layout list, the
// MIDI port lists with their fixed rows, and which controls are enabled and
// how the groups are captioned for the choices the dialog shows.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "devices/midi/midi_driver.h"
#include "model/devices/channel_layout.h"

struct ChannelLayoutChoice {
  std::wstring name;
  ChannelLayout code;
};

// "None", "Mono (1 channel)" to "7.1 Surround (8 channels)", then
// "Mono (2 channels)" to "Mono (32 channels)" without speakers.
std::span<const ChannelLayoutChoice> ChannelLayoutChoices();
// The row of a code; -1 when no row has it.
int ChannelLayoutRowOf(ChannelLayout code);
// The code of a row; 0 ("None") for no row.
ChannelLayout ChannelLayoutOfRow(int row);

// The names of the system's MIDI devices of a direction, from device 0
// upward until the driver fails to describe one.
std::vector<std::wstring> MidiDeviceNames(MidiDriver& driver, MidiDirection direction);

// "<Unavailable: port>": the row of a stored port no device has now.
std::wstring UnavailablePortText(const std::wstring& port);

// A MIDI port list: "<None>", "<Any available interface>", the unavailable
// row of a mapping's absent port, then each configured port that a device
// of the system has.
struct MidiPortList {
  std::vector<std::wstring> rows;
  int selected = 0;
  int fixedRows = 2;
};
MidiPortList MakeMidiPortList(std::span<const std::wstring> configured, std::span<const std::wstring> present,
                              bool anyPort, const std::wstring& port, const std::wstring& noneText,
                              const std::wstring& anyText);

// What OK does with the chosen row of a port list.
enum class MidiPortChoice { None, Any, Port, Keep };
MidiPortChoice MidiPortChoiceOf(const MidiPortList& list, int row);

// The rows chosen in the dialog (a list without selection counts as row 0).
struct MappingChoices {
  int type = 0;  // 0 interfaces, 1 mixer bus, 2 VST plug-in, 3 ReWire device
  int definition = 0;
  int midiInput = 0;
  int midiOutput = 0;
  int audio = 0;
  int source = 0;
  int target = 0;
  bool linked = false;
  bool filter = false;
};

struct MappingControlStates {
  bool link = false;
  bool linkForcedOn = false;  // a mixer bus is always linked to its bus
  bool index = false;
  bool ports = false;  // MIDI input, MIDI output and audio interface lists
  bool plugin = false;  // the plug-in file, its Browse button and the generic editor box
  bool filter = false;
  bool filterChannel = false;
  bool transpose = false;
  bool thru = false;
  bool output = false;  // channel, SysEx device id and variables
  bool instrument = false;
  bool source = false;
  bool sourceFirst = false;
  bool target = false;
  bool targetFirst = false;
};
MappingControlStates MappingControlStatesOf(const MappingChoices& choices);

struct MappingLabels {
  const wchar_t* inputGroup;
  const wchar_t* outputGroup;
  const wchar_t* source;
  const wchar_t* target;
};
MappingLabels MappingLabelsOf(const MappingChoices& choices);
