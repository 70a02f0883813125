#pragma once
// Reading and renaming the current program of a track's plug-in instance.
// A new name goes to the instance (under its own lock) and to the program
// preset (kind 7) that stands for it in the project; a bank preset keeps
// its name. Without an instance nothing is read or written.

#include <functional>
#include <string>

#include "core/project_lock.h"

class HostedDevice;
class Track;

// The live instance that plays the track, or null.
using InstanceFinder = std::function<HostedDevice*(LockToken& token, const Track& track)>;

std::wstring ReadProgramName(LockToken& token, const Track* track, const InstanceFinder& find);
// The caller holds the project lock exclusively.
void WriteProgramName(LockToken& token, Track* track, const InstanceFinder& find, const std::wstring& name);
