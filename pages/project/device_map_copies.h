#pragma once
// The device list's copies of plug-in mappings that make more of a plug-in:
// a multitimbral instance (a folder with the instance's audio mapping and
// one MIDI mapping per channel) and a multichannel insert mapping (one
// mapping over all the channels the plug-in's mappings use).

#include <string>

#include "core/project_lock.h"

class DatabaseObject;
class DeviceMap;

// For a plug-in file mapping without an instance: the folder "{name} #{n}"
// with the next instance's audio mapping and "{name} #{n} MIDI 01" to
// "MIDI 16" on channels 1 to 16, inserted directly after the source. None
// for other objects.
DatabaseObject* AddMultitimbralInstance(LockToken& token, DatabaseObject& project, DatabaseObject& source);

// For a plug-in file mapping with an instance (or a folder whose first
// mapping is one): a mapping spanning the input and output channels of all
// mappings of that instance, placed after their folder. None when the
// source is no such mapping or none of them has audio channels.
DeviceMap* AddMultichannelInsertMapping(LockToken& token, DatabaseObject& project, DatabaseObject& focus);

// The copied name without a trailing instance part: everything from the
// last "(#" on, and the spaces before it.
std::wstring WithoutInstancePart(const std::wstring& name);
