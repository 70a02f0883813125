#pragma once
// Which objects an inspector object panel lists: the kind of panel, the
// object its list starts from for a track, and how that start narrows
// down to the one folder that holds everything listed.

#include <cstdint>

#include "core/project_lock.h"
#include "model/objects/object_type.h"

class DatabaseObject;
class Track;

enum class InspectorPanelKind : std::int32_t { kDevice = 0, kPreset = 1, kParameter = 2, kInput = 3 };

ObjectType ListedTypeOf(InspectorPanelKind kind) noexcept;

// Whether a row of the panel's list shows the object: an input map (Input)
// or a mapping that is none (Device), or an object with one below it;
// presets and parameters as their type says.
bool IsListedInPanel(InspectorPanelKind kind, const DatabaseObject& object);

// Where the panel's list starts for the track: the project of its
// arrangement (Device, Input), the device definition of the track's device
// (Preset only for a device with MIDI output or a plug-in, Parameter), none
// without a track.
DatabaseObject* PanelListRoot(InspectorPanelKind kind, const Track* track, const DatabaseObject* assigned);

// The two places the Parameter panel lists from: the definition of the
// device that plays the track, and the mixer's (the definition of the
// topmost interface mapping up the track's parents); either may be none.
// pluginDevice: the device track's mapping is a plug-in or ReWire device.
struct ParameterRoots {
  DatabaseObject* device = nullptr;
  DatabaseObject* mixer = nullptr;
  bool pluginDevice = false;
};
ParameterRoots ParameterRootsOf(const Track& track);
// Whether the list starts with the device's parameters: the device is not
// the mixer and holds the assigned parameter (or, with none, any).
bool StartsWithDeviceParameters(const ParameterRoots& roots, const DatabaseObject* assigned);

// From the root down while the object is not of the listed type and
// exactly one child holds listed objects; stops at a child of the listed
// type, except that a preset list descends into a lone local bank that
// holds presets.
DatabaseObject* FindListRoot(DatabaseObject* root, InspectorPanelKind kind);
