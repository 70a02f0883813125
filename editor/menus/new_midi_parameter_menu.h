#pragma once
// The "New MIDI Parameter" sub-menu of a track's device: pitch bend,
// channel and polyphonic pressure, program change, the 120 controllers in
// four sub-menus and a SysEx parameter. Each item is a track menu command
// that adds the parameter to the definition of the track's device; the
// kinds the definition holds already are greyed. The track menu's
// Parameter sub-menu and the inspector's parameter panel both show it.

#include "core/project_lock.h"

class DeviceDefinition;
class MenuBuilder;
class Track;

namespace new_midi_parameter {
inline constexpr int kPitchBend = 33043;
inline constexpr int kChannelPressure = 33044;
inline constexpr int kPolyPressure = 33045;
inline constexpr int kProgramChange = 33046;
inline constexpr int kSysEx = 33047;
// Controller i is kFirstController + i, for i from 0 to 119.
inline constexpr int kFirstController = 33048;
inline constexpr int kControllers = 120;
}  // namespace new_midi_parameter

// The definition new MIDI parameters of the track go into: that of the
// nearest track up its chain of hosts with a mapping, when that mapping
// has MIDI output or is a plug-in or ReWire mapping; none otherwise.
DeviceDefinition* NewMidiParameterDefinition(const Track& track);

// Appends the sub-menu for the definition.
void AddNewMidiParameterMenu(MenuBuilder& menu, const LockToken& token, const DeviceDefinition& definition);
