#pragma once
// Opening and closing the plug-in editor of the device that plays a track:
// the nearest plug-in or ReWire device up the track's parents. The caller
// holds the project lock exclusively.

#include <functional>

#include "core/project_lock.h"

class Arrangement;
class Track;

// The program's side: makes the arrangement the transport's play target
// when it is not, then shows the editor of the device track's instance, or
// hides it when it is open (nothing without an instance or for a failed
// one). Set at start-up; nothing without one.
using PluginEditorSwitch = std::function<void(LockToken& token, Arrangement& arrangement, Track& deviceTrack)>;
PluginEditorSwitch& ThePluginEditorSwitch() noexcept;

// Nothing when no track up the parents has a device mapping, or when the
// first that has one is no plug-in or ReWire mapping.
void TogglePluginEditor(LockToken& token, Track& track);

// The first track from `track` up its parents with a device mapping.
Track* FindDeviceTrackAbove(Track& track) noexcept;
