// The players' due actions as the render core performs them. Notes,
// parameter and SysEx events, chased values, withdrawals, the sync and the
// metronome output have files of their own.

#include "engine/playback/render/render_core.h"

void RenderCore::PerformPlayerAction(LockToken& token, EventPlayer& player, DueAction action) {
  player.PerformDueAction(token, action);
}

PlayerRoute* RenderCore::TrackRouteOf(const Track& track) const { return RouteOf(track); }

