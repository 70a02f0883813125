// After a graph build every running player takes up the route its track
// has now (none when the track lost its route).

#include "engine/playback/render/render_core.h"
#include "model/tracks/track.h"

void RenderCore::RefreshPlayerRoute(LockToken& token, EventPlayer& player) {
  const auto* track = dynamic_cast<const Track*>(player.track.Get());
  if (track == nullptr) return;
  player.SetRouteNode(token, FindPlayerRoute(track));
}
