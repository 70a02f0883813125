#pragma once
// Where host-drawn effect editors come from: CreateEffectEditor asks the
// chooser the program installs at start-up for the editor of a track's
// plug-in in one of the three places an editor sits. With no chooser
// installed there is no host-drawn editor.

#include <cstdint>
#include <functional>

#include "core/project_lock.h"
#include "devices/hosting/dialogs/effect_editor.h"

class HostedDevice;
class Track;

// The editor for the track's instance (the caller holds the project lock
// and has checked that the track's device has a loaded instance), owned by
// the caller and ended with EffectEditor::Destroy; null when none is made.
using EffectEditorChooser = std::function<EffectEditor*(LockToken& token, Track& track, EffectEditorMode mode)>;
EffectEditorChooser& TheEffectEditorChooser();

EffectEditor* CreateEffectEditor(LockToken& token, Track& track, EffectEditorMode mode);

// The loaded instance that plays the track's device, as the program's
// instance loader knows it (none before the program installs the lookup).
using EffectInstanceLookup = std::function<HostedDevice*(LockToken& token, const Track& track)>;
EffectInstanceLookup& TheEffectInstanceLookup();
HostedDevice* FindEffectInstance(LockToken& token, const Track& track);

// How many parameters an editor of the track's instance could show: 0
// while no instance is loaded or after it failed.
std::int32_t EditableParameterCount(LockToken& token, const Track& track);
