#pragma once
// What the Import Hardware Definition dialog offers and returns, apart
// from its controls: the enabled MIDI ports after the two fixed rows, the
// audio channel rows of the enabled interfaces up to their highest enabled
// channel after "<Not connected>", and the choice the chosen rows make.

#include <string>
#include <vector>

#include "app/filework/merge_device_setup.h"
#include "engine/settings/interface_settings.h"

class AudioManager;

struct HardwareImportRows {
  std::vector<std::wstring> midiInputs;
  std::vector<std::wstring> midiOutputs;
  std::vector<std::wstring> audioInputs;
  std::vector<std::wstring> audioOutputs;
};

struct HardwareImportTexts {
  std::wstring useFileDefault;  // "<Use default setting from file>"
  std::wstring notConnected;    // "<Not connected>"
};

// The audio rows come from the interfaces the manager still knows; null
// gives none.
HardwareImportRows ListHardwareImportRows(const InterfaceSettings& settings, AudioManager* manager,
                                          const HardwareImportTexts& texts);

// The MIDI rows after the two fixed ones are the k-th enabled port (-2 the
// file's setting, -1 none); the audio rows after "<Not connected>" move the
// first channel by k (-1 none). A negative row counts as row 0.
DeviceSetupChoice HardwareImportChoice(int midiInputRow, int midiOutputRow, int audioInputRow, int audioOutputRow);
