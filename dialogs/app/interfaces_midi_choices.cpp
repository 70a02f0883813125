/*
 * Translates between the MIDI ports of the system, the stored settings and the rows and combo box
 * items a dialog shows. Ports listed from the driver are matched with the settings by exact name
 * to make rows, and the checked rows are later collected back into the settings. The surface
 * functions do the same for single port choices, where item 0 stands for no port. The functions
 * keep no state, so the caller must pass the same port list when filling a choice and when reading
 * it back.
 */
#include "dialogs/app/interfaces_midi_choices.h"

#include <algorithm>

#include "devices/midi/midi_driver.h"
#include "dialogs/properties/device_mapping_choices.h"

namespace {

// When names repeat, the first entry wins. The pointer refers into the vector and is valid only
// while that stays unchanged.
template <class Entry>
const Entry* FindNamed(const std::vector<Entry>& entries, const std::wstring& name) {
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
  return found != entries.end() ? &*found : nullptr;
}

// The checked rows' settings in order; `changed` set when a name differs
// from the entry it replaces or the count differs.
template <class Row, class Entry>
void CollectChecked(const std::vector<Row>& rows, std::vector<Entry>& entries, bool& changed) {
  // Collected apart because the old entries are still needed for the comparison. A stored entry
  // whose port has no row is dropped here, and the shorter count reports it as a change.
  std::vector<Entry> collected;
  for (const Row& row : rows)
    if (row.checked) collected.push_back(row.setting);
  if (collected.size() != entries.size()) changed = true;
  // Names are compared place by place, so order counts: stored A, B against checked B, A has equal
  // counts but differs at index 0.
  for (std::size_t i = 0; i < collected.size() && i < entries.size(); ++i)
    if (collected[i].name != entries[i].name) changed = true;
  entries = std::move(collected);
}

}  // namespace

SystemMidiPorts ListSystemMidiPorts(MidiDriver& driver) {
  SystemMidiPorts ports;
  ports.inputs = MidiDeviceNames(driver, MidiDirection::Input);
  const std::uint32_t count = driver.DeviceCount(MidiDirection::Output);
  for (std::uint32_t device = 0; device < count; ++device) {
    MidiCaps caps;
    // A failure ends the list instead of leaving a gap: if device 2 of 4 fails, only devices 0 and
    // 1 are returned.
    if (driver.Capabilities(MidiDirection::Output, device, caps) != kMidiNoError) break;
    ports.outputs.push_back({caps.name, caps.technology == kMidiTechnologySoftwareSynth});
  }
  return ports;
}

// Rows follow the order of the system's ports, not that of the settings. If two ports share a
// name, both take the same stored entry and both appear checked.
MidiPortRows ListMidiPortRows(const SystemMidiPorts& ports, const InterfaceSettings& settings) {
  MidiPortRows rows;
  for (const std::wstring& name : ports.inputs) {
    const MidiInputEntry* stored = FindNamed(settings.midiInputs, name);
    MidiInputRow row;
    row.setting = stored != nullptr ? *stored : MidiInputEntry{name, true};
    row.checked = stored != nullptr;
    rows.inputs.push_back(row);
  }
  for (const SystemMidiOutput& port : ports.outputs) {
    const MidiOutputEntry* stored = FindNamed(settings.midiOutputs, port.name);
    MidiOutputRow row;
    row.setting = stored != nullptr ? *stored : MidiOutputEntry{port.name};
    row.checked = stored != nullptr;
    row.softwareSynth = port.softwareSynth;
    rows.outputs.push_back(row);
  }
  return rows;
}

bool CollectMidiRows(const MidiPortRows& rows, InterfaceSettings& settings) {
  bool changed = false;
  CollectChecked(rows.inputs, settings.midiInputs, changed);
  CollectChecked(rows.outputs, settings.midiOutputs, changed);
  return changed;
}

// With A and B offered and B stored, the selection is 2; with C stored, an extra item is added and
// the selection is 3. An empty stored name selects item 0.
SurfacePortChoice ListSurfacePort(const std::vector<std::wstring>& offered, const std::wstring& stored,
                                  const std::wstring& noneText) {
  SurfacePortChoice choice;
  choice.items.push_back(noneText);
  for (const std::wstring& name : offered) {
    choice.items.push_back(name);
    // The test for 0 makes the first of several equal names the selected one.
    if (choice.selected == 0 && !stored.empty() && name == stored) choice.selected = int(choice.items.size()) - 1;
  }
  if (choice.selected == 0 && !stored.empty()) {
    choice.items.push_back(UnavailablePortText(stored));
    choice.selected = int(choice.items.size()) - 1;
  }
  return choice;
}

// Reverses ListSurfacePort and needs the same offered list. With two ports offered, item 2 gives
// the second port and item 3, the unavailable one, gives the stored name back, so a port that is
// unplugged for now is not lost.
std::wstring SurfacePortOf(const std::vector<std::wstring>& offered, int item, const std::wstring& stored) {
  if (item <= 0) return {};
  if (std::size_t(item) <= offered.size()) return offered[std::size_t(item) - 1];
  return stored;
}

std::vector<std::wstring> SurfaceOutputPorts(const SystemMidiPorts& ports) {
  std::vector<std::wstring> names;
  for (const SystemMidiOutput& port : ports.outputs)
    if (!port.softwareSynth) names.push_back(port.name);
  return names;
}

// Inputs are compared with inputs and outputs with outputs, so one name used in opposite
// directions is no conflict. Surfaces without a port are passed over.
bool SurfaceSharesMidiPort(const std::vector<SurfaceSettings>& surfaces, const MidiPortRows& rows) {
  for (const SurfaceSettings& surface : surfaces) {
    for (const MidiInputRow& row : rows.inputs)
      if (row.checked && !surface.inputInterface.empty() && row.setting.name == surface.inputInterface) return true;
    for (const MidiOutputRow& row : rows.outputs)
      if (row.checked && !surface.outputInterface.empty() && row.setting.name == surface.outputInterface) return true;
  }
  return false;
}
