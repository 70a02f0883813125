#pragma once
// The questions a surface asks of the tracks it shows.

#include <string>
#include <vector>

class Arrangement;
class SurfaceBankState;
class Track;

// Not a lane of another track, not hidden, a parameter track only when
// the bank shows them, and in a section the bank shows.
bool IsSurfaceEligible(const Track& track, const SurfaceBankState& bank);
// The last track of the master chain (walking from the top while tracks
// belong to it) that has gain control; none without.
Track* FindMasterFaderTrack(const Arrangement& arrangement);
// The eligible tracks below the master track, depth first, not descending
// into tracks whose child tracks are hidden.
std::vector<Track*> SectionTracks(const Arrangement& arrangement, const SurfaceBankState& bank);
// The group's eligible children: tracks whose parent is the group (and
// their parameter tracks when the bank shows them), not master-chain members.
std::vector<Track*> GroupChildren(const Track& group, const SurfaceBankState& bank);
// Gain, pan, meter or bounce controls, an audio device or an audio input.
bool IsAudioTrack(const Track& track);
// "name" or "name (host)" when the track's effect-chain host is not its parent.
std::wstring SurfaceTrackName(const Track& track);
