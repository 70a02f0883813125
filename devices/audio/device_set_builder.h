#pragma once
// Gives a project its audio device mappings from the configured audio
// interfaces: surround runs, stereo pairs and mono channels, in folders of
// the project's Devices folder. GUI thread, exclusive project lock.

#include <string>
#include <vector>

#include "core/project_lock.h"
#include "devices/audio/channel_mask.h"

class AudioManager;
class DatabaseObject;
class DeviceMap;
class Project;
struct InterfaceSettings;

// One configured audio interface, in the order of the settings.
struct ConfiguredAudioInterface {
  std::wstring name;
  ChannelMask inputMask;   // the selected input channels
  ChannelMask outputMask;  // the selected output channels
};

namespace DeviceSetBuilder {

// True when an interface with input channels was found and its mappings
// were appended; false changes nothing.
bool UpdateAudioInputMappings(Project& project, LockToken& token, const std::vector<ConfiguredAudioInterface>& interfaces,
                              bool surround, AudioManager& audio);
// The same for outputs, which also get an "Audio Parameters" definition.
bool UpdateAudioOutputMappings(Project& project, LockToken& token,
                               const std::vector<ConfiguredAudioInterface>& interfaces, bool surround,
                               AudioManager& audio);

// The name of a stereo pair from its channels' names (either may be empty).
std::wstring PairName(const std::wstring& first, const std::wstring& second);

// The first folder directly inside the parent with that name, or null.
DatabaseObject* FindChildFolder(const DatabaseObject& parent, const std::wstring& name);
// A new folder of that name at the end of the parent.
DatabaseObject& AppendFolder(LockToken& token, DatabaseObject& parent, const std::wstring& name);
// The first folder below the Devices folder, in tree order, with exactly
// this name; else a new one at the end of the Devices folder.
DatabaseObject& FindOrMakeFolder(LockToken& token, DatabaseObject& devices, const std::wstring& name);

// A mapping per MIDI input port with 16 channel mappings below it; false
// (nothing made) without input ports.
bool UpdateMidiInputMappings(Project& project, LockToken& token, const InterfaceSettings& settings);
// Pitch bend, program change and channel pressure parameters, appended to a
// definition's MIDI parameters folder.
void AppendChannelMessageParameters(LockToken& token, DatabaseObject& parameters);
// The generic MIDI definition and 16 channel mappings per output port;
// false (nothing made) without output ports.
bool UpdateMidiOutputMappings(Project& project, LockToken& token, const InterfaceSettings& settings);
// The Send and Return mappings of one bus, one pair per output layout of
// the project's audio outputs; returns the first Send, or null when the
// project has no audio output mappings.
DeviceMap* AddBusInstance(Project& project, LockToken& token, std::int32_t bus);

}  // namespace DeviceSetBuilder
