#pragma once
// The level and pan parameter tracks a surface asks for (Touch held with a
// strip's Select or V-Pot press). The surface finds the parameter; the
// parameter track itself is made by the program's maker, the one the
// editors use, which the application installs; without one none is made.

#include <cstdint>

#include "core/project_lock.h"

class DatabaseObject;
class Parameter;
class Track;

using SurfaceParameterTrackMaker = Track* (*)(LockToken& token, Track& track, DatabaseObject* parameter,
                                              bool* created);

// The maker in use (none until the application installs one).
SurfaceParameterTrackMaker& TheSurfaceParameterTrackMaker() noexcept;

// The parameter of that kind (level or pan) for an audio track's parameter
// track: the controller parameter of the kind in the device definition of
// the outermost device mapping up the effect chain that has one. Null for
// a track that plays no audio, or without such a parameter.
Parameter* FindSurfaceTrackParameter(const Track& track, std::uint8_t kind);
