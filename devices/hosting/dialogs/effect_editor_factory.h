#pragma once
// Where host-drawn effect editors come from: CreateEffectEditor asks the
// chooser the program installs at start-up for the editor of a track's
// plug-in in one of the three places an editor sits. With no chooser
// installed there is no host-drawn editor.

#include <functional>

#include "core/project_lock.h"
#include "devices/hosting/dialogs/effect_editor.h"

class Track;

// The editor for the track's instance (the caller holds the project lock
// and has checked that the track's device has a loaded instance), owned by
// the caller and ended with EffectEditor::Destroy; null when none is made.
using EffectEditorChooser = std::function<EffectEditor*(LockToken& token, Track& track, EffectEditorMode mode)>;
EffectEditorChooser& TheEffectEditorChooser();

EffectEditor* CreateEffectEditor(LockToken& token, Track& track, EffectEditorMode mode);
