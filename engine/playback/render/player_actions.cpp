// The players' due actions as the render core performs them, and the sync
// and metronome output they ask for (nothing is sent until that is built).
// Notes, parameter and SysEx events, chased values and withdrawals have
// files of their own.

#include "engine/playback/render/render_core.h"

void RenderCore::PerformPlayerAction(LockToken& token, EventPlayer& player, DueAction action) {
  player.PerformDueAction(token, action);
}

PlayerRoute* RenderCore::TrackRouteOf(const Track& track) const { return RouteOf(track); }

RenderCore::SyncOutputs RenderCore::SyncOutputState() const { return {}; }

void RenderCore::SendMtcQuarterFrame(LockToken& token, EventPlayer& player, std::uint8_t byte) {}

void RenderCore::SendMidiClock(LockToken& token, EventPlayer& player) {}

NoteOffRecord* RenderCore::PlayMetronomeBeat(LockToken& token, EventPlayer& player, std::uint32_t beat) {
  return nullptr;
}
