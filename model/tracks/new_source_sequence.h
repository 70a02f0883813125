#pragma once
// The source a new source event on a track plays: a Sequence of a kind
// under the arrangement with the arrangement's time base, named for
// recording on the track. A curve sequence of a track with a parameter
// starts with one step point at 0 holding the parameter's default value;
// for a plug-in parameter, the value the parameter has now in the instance
// that plays the track, when the program can read it.

#include <cstdint>
#include <functional>
#include <optional>

#include "core/project_lock.h"
#include "model/sequences/sequence.h"

class Arrangement;
class Track;

// The current value (0 to 1) of parameter `index` of the plug-in instance
// that plays `deviceTrack`; none without an instance. The program sets it
// at start-up (the instance loader); without one the default value is used.
using PluginValueReader =
    std::function<std::optional<double>(LockToken& token, const Track& deviceTrack, std::int32_t index)>;
PluginValueReader& ThePluginValueReader() noexcept;

// The value a new curve of the track's parameter starts at.
std::uint32_t StartValueOf(LockToken& token, const Track& track);

// None for the sound kind, which plays a Sound rather than a Sequence.
Sequence* MakeSourceSequence(LockToken& token, Arrangement& arrangement, const Track& track, SequenceKind kind);

// The empty sound a new Sound event on the track plays, under the
// arrangement at its rate, with the channel layout of the device mapping
// that plays the track (its input layout, else its output layout) and, on
// a track in bounce mode, float samples of the bounce depth. None when no
// mapping plays the track.
class Sound;
Sound* MakeSourceSound(LockToken& token, Arrangement& arrangement, const Track& track);
