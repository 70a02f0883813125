#pragma once
// What the rack asks of a track's place in its chain. A track that is
// neither a group nor a composite track and has exactly one child that is
// no parameter track hosts that child as its effect; a chain runs from an
// upper track down through the hosted effects to its last track. The
// chain host of a top-level track is the arrangement's master track.

class Track;

// The track's chain host is the master track.
bool IsTopLevel(const Track& track) noexcept;

// The chain the inspector shows for the focus track: the stop track (the
// rows end below it) and the last track (the bottom row). `shownLast` is
// the rack's current bottom rows' tracks from the last upwards (a focus
// track above one of them keeps that row's chain). Null focus: both null.
struct InspectorChain {
  Track* stop = nullptr;
  Track* last = nullptr;
};
InspectorChain ChooseInspectorChain(Track* focus, bool showMaster, Track* const* shownRows, int shownCount) noexcept;
