#pragma once
// Which surface holds a track's fader, and the value (0..1) it holds for a
// parameter track, which the mixer shows while it is held. GUI thread only.

class Track;

// True when the surface now holds the track (it was free or already its).
bool HoldSurfaceFader(Track& track, const void* surface);
// Gives the hold up when the surface has it.
void ReleaseSurfaceFader(Track& track, const void* surface);
// The surface that holds the track's fader; none when free.
const void* SurfaceFaderHolder(const Track& track);
// The value the holder holds (0 while none is set or nobody holds it).
void SetSurfaceHeldValue(const Track& track, float value);
float SurfaceHeldValue(const Track& track);
