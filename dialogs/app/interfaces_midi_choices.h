#pragma once
// What the MIDI I/O and Control Surfaces pages of the Interfaces dialog
// offer and take, apart from their controls: one row per MIDI port of the
// system (checked when the settings enable it), the port choices of the
// eight control-surface rows, the check that no port serves both a MIDI
// list and a surface, and the collection of the checked rows into the
// settings.

#include <cstdint>
#include <string>
#include <vector>

#include "devices/surfaces/surface_settings.h"
#include "engine/settings/interface_settings.h"

class MidiDriver;

struct SystemMidiOutput {
  std::wstring name;
  bool softwareSynth = false;
};

// The system's ports, from device 0 upward while the driver describes them.
struct SystemMidiPorts {
  std::vector<std::wstring> inputs;
  std::vector<SystemMidiOutput> outputs;
};
SystemMidiPorts ListSystemMidiPorts(MidiDriver& driver);

// A port's row: the stored setting when the settings name the port (then
// checked), else the defaults of a new port.
struct MidiInputRow {
  MidiInputEntry setting;
  bool checked = false;
};
struct MidiOutputRow {
  MidiOutputEntry setting;
  bool checked = false;
  bool softwareSynth = false;
};
struct MidiPortRows {
  std::vector<MidiInputRow> inputs;
  std::vector<MidiOutputRow> outputs;
};
MidiPortRows ListMidiPortRows(const SystemMidiPorts& ports, const InterfaceSettings& settings);

// The checked rows, in order, become the settings' MIDI inputs and outputs;
// true when a port came, went or another took its place (flags changed
// alone count as no change).
bool CollectMidiRows(const MidiPortRows& rows, InterfaceSettings& settings);

// One surface port combo box: "<None>", the offered ports, and
// "<Unavailable: name>" last when the stored port is not among them.
struct SurfacePortChoice {
  std::vector<std::wstring> items;
  int selected = 0;
};
SurfacePortChoice ListSurfacePort(const std::vector<std::wstring>& offered, const std::wstring& stored,
                                  const std::wstring& noneText);
// The port behind an item: "" for "<None>" (or no item), the offered port,
// or the stored name for the unavailable item.
std::wstring SurfacePortOf(const std::vector<std::wstring>& offered, int item, const std::wstring& stored);

// The surfaces may use the output ports that are no software synthesizer.
std::vector<std::wstring> SurfaceOutputPorts(const SystemMidiPorts& ports);

// A checked MIDI input (output) that a surface row also names as its input
// (output).
bool SurfaceSharesMidiPort(const std::vector<SurfaceSettings>& surfaces, const MidiPortRows& rows);

constexpr std::int32_t kMaxSurfaceOffset = 99;
