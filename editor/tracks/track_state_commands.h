#pragma once
// The commands behind a track's play-state buttons and view switches:
// solo, automatic solo, mute and record arm (acting on the track of the
// chain that carries the state), the two bypass switches and the lane and
// child-track view switches. Each play-state change is one undo step of the
// track's arrangement; the view switches set the track's state directly and
// leave no undo step. The caller holds the project lock exclusively.

#include <cstdint>

#include "core/project_lock.h"

class Track;

// Modifier flags of the toggles: bit 0 makes the state exclusive (the other
// tracks that have it lose it); for solo, the value 4 of bits 1 and 2
// toggles automatic solo instead (the exclusive bit is ignored then) and any
// other non-zero value of those bits does nothing.
namespace toggle_flags {
inline constexpr std::uint32_t kExclusive = 1;
inline constexpr std::uint32_t kAutomaticSolo = 4;
inline constexpr std::uint32_t kSoloModeMask = 6;
}  // namespace toggle_flags

// The first track down the chain from `track` that is soloed (or
// automatically soloed), muted or armed gets the toggle; the chain end when
// none is.
void ToggleTrackSolo(LockToken& token, Track& track, std::uint32_t flags);
void ToggleTrackMute(LockToken& token, Track& track, std::uint32_t flags);
void ToggleTrackRecordArm(LockToken& token, Track& track, std::uint32_t flags);

// The track itself, or for a parameter track the first ancestor that is
// none, gets its mapping's bypass switched.
void ToggleInputMapBypass(LockToken& token, Track& track);
void ToggleDeviceMapBypass(LockToken& token, Track& track);

// View switches, not undoable. Hiding a lane (only an effect track has one
// to hide) or the child tracks of the chain end also deselects the events
// that disappear with them, in one change of the arrangement's selection.
void ToggleMinimizeTrackLane(LockToken& token, Track& track);
void ToggleHideTrackLane(LockToken& token, Track& track);
void ToggleCollapseChildTracks(LockToken& token, Track& track);
void ToggleHideChildTracks(LockToken& token, Track& track);
