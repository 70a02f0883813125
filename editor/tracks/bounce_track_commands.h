#pragma once
// Bounce tracks: a track of a chain with bounce mode on captures the audio
// of the tracks below it, recorded while the arrangement plays (realtime)
// or rendered by the transport (offline). These commands make one inside a
// chain and arm, play or render it. The caller holds the project lock
// exclusively.

#include <cstdint>
#include <functional>

#include "core/project_lock.h"

class Arrangement;
class Track;

// Flags of ToggleTrackBounce: bit 1 asks for the record or playback toggle,
// bit 2 renders within the punch range.
namespace bounce_flags {
inline constexpr std::uint32_t kToggle = 2;
inline constexpr std::uint32_t kPunchRange = 4;
}  // namespace bounce_flags

// Renders the bounce track offline (the program's transport); set at
// start-up, nothing without one.
using BounceRenderRequest = std::function<void(LockToken& token, Arrangement& arrangement, Track& bounceTrack,
                                               bool punchRange)>;
BounceRenderRequest& TheBounceRenderRequest() noexcept;

// A new bounce track "Bounce" directly below the top of the chain of
// `track` (below a send inside the chain, never above a top-level track),
// taking over the fader and meters of the track it goes above, as one step
// "Enable realtime (offline) bouncing of: <track>". The chain's previous
// bounce track hands its role over and keeps its mode.
void CreateBounceTrack(LockToken& token, Track& track, bool realtime);

// The bounce track of the chain (made offline when there is none) records
// or plays back (realtime), or plays back or renders (offline; a silenced
// bounce track renders nothing).
void ToggleTrackBounce(LockToken& token, Track& track, std::uint32_t flags);
