#pragma once
// The built-in editors follow their plug-in's parameter changes only while
// they are shown.

class EffectEditor;
class HostedDevice;
class SignalCallback;

// Shown: connects the receiver to the instance's edited-parameters signal
// and returns the instance (null without one); hidden: disconnects it,
// drops what it has pending and returns null. The caller holds the project
// lock.
HostedDevice* FollowEditedParameters(EffectEditor& editor, SignalCallback& receiver, bool shown);
