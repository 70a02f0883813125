#pragma once
// A kind of device (a MIDI instrument, an audio interface, a plug-in, a
// ReWire device): the folder-like object that holds its presets and
// parameters, with the standard sub-folders "Library", "MIDI Programs",
// "MIDI Parameters", "Poly Pressure" and "Control Change".

#include "model/objects/database_object.h"

class Folder;

class DeviceDefinition : public DatabaseObject {
 public:
  DeviceDefinition();
  // Copies take the base fields and a fresh signal.
  DeviceDefinition(const DeviceDefinition& source) : DatabaseObject(source) {}
  const Bitmap* GetIcon(int variant) const override;

  // Each finds the first child folder with the standard name or whose first
  // preset or parameter is of the folder's sort, else makes the folder at
  // the end of the definition.
  Folder* GetLibraryFolder(LockToken& token);
  // A new folder is filled with "Program 001" .. "Program 128" when
  // createPrograms is set; an existing one is returned unchanged.
  Folder* CreateMidiProgramPresets(LockToken& token, bool createPrograms);
  Folder* GetMidiParametersFolder(LockToken& token);

  // Emitted when a parameter below changes its rack or mixer visibility
  // with notification.
  Signal ParametersChanged;
};

// A "Poly Pressure" folder of 128 note parameters, or a "Control Change"
// folder of 128 controller parameters, attached at the end of parent.
Folder* CreatePolyPressureParameters(LockToken& token, DatabaseObject& parent);
Folder* CreateControlChangeParameters(LockToken& token, DatabaseObject& parent);
