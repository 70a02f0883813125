#pragma once
// Steps through an arrangement's track list by levels: a track's subtree is
// the tracks after it that are deeper than it.

class Arrangement;
class Track;

// The first track after the subtree of `track` (none at the end).
Track* TrackAfterSubtree(const Arrangement& arrangement, const Track& track) noexcept;
