#pragma once
// Fitting the device definitions and device mappings of an imported
// hardware definition into a project before it is attached: definitions of
// the same name are shared, the mappings take the MIDI ports and audio
// channels the user picked and get names and numbers free in the project.

#include "core/project_lock.h"

class DatabaseObject;
struct InterfaceSettings;

struct DeviceSetupChoice {
  // An index into the MIDI input (output) entries of the interface
  // settings; -1 clears the port, any other value out of range leaves it.
  int midiInputIndex = -2;
  int midiOutputIndex = -2;
  // Added to the first audio input (output) channel; -1 clears the audio.
  int audioInputOffset = 0;
  int audioOutputOffset = 0;
};

void MergeDeviceSetup(LockToken& token, DatabaseObject& project, DatabaseObject& imported,
                      const InterfaceSettings& interfaces, const DeviceSetupChoice& choice);
