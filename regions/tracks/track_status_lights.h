#pragma once
// The bounce, solo, mute and record states a track's header shows: lit
// (and in which colour set, and whether by the track's own switch or only
// in effect) and framed (the switch is on). The header strip's buttons and
// the status indicators of rows too low for a strip show the same states.

#include <array>

class Track;

struct TrackStatusLight {
  bool lit = false;
  // Lit by the track's own switch (full colour), else only in effect.
  bool own = true;
  bool framed = false;
  int shadeSet = 0;
};

enum TrackStatusRole { kStatusBounce, kStatusSolo, kStatusMute, kStatusRecord, kStatusRoleCount };

// bounce: the track whose bounce the row shows, or none.
std::array<TrackStatusLight, kStatusRoleCount> TrackStatusLights(const Track& track, const Track* bounce);

// The bounce track of a row without a strip: the first track with bounce
// mode on from the track up through its effect-chain hosts; none for a
// lane or a parameter track, or when the walk leaves the chain first.
const Track* StatusBounceTrack(const Track& track);
