/*
 * Finds where a track's subtree ends by following the list past deeper tracks; from the first of
 * levels 1, 2, 3, 1 that is the fourth.
 */
#include "editor/tracks/track_list_walk.h"

#include "model/arrangement/arrangement.h"

Track* TrackAfterSubtree(const Arrangement& arrangement, const Track& track) noexcept {
  Track* t = arrangement.TrackAfter(&track);
  while (t != nullptr && t->GetLevel() > track.GetLevel()) t = arrangement.TrackAfter(t);
  return t;
}
