#pragma once
// A track's stored plug-in settings requested of its instance: the state
// the track keeps, when the track's preset lies in a local bank the
// instance has not had yet, and the plug-in program the track names, when
// the instance was not asked for it last. The instance applies them at its
// next ApplyPendingChanges. The caller holds the project lock.

class HostedDevice;
class Track;

void RequestTrackSettings(const Track& track, HostedDevice& instance);
