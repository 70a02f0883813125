#pragma once
// Gives a project its audio device mappings from the configured audio
// interfaces: surround runs, stereo pairs and mono channels, in folders of
// the project's Devices folder. GUI thread, exclusive project lock.

#include <string>
#include <vector>

#include "core/project_lock.h"
#include "devices/audio/channel_mask.h"

class AudioManager;
class Project;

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

}  // namespace DeviceSetBuilder
