// The players' due actions as the render core performs them, and what the
// players hand to the MIDI output. Notes, controllers and SysEx reach the
// port queues once MIDI output is built; until then nothing is sent.

#include "engine/playback/render/render_core.h"

void RenderCore::PerformPlayerAction(LockToken& token, EventPlayer& player, DueAction action) {
  player.PerformDueAction(token, action);
}

void RenderCore::PlayArrangementEvent(LockToken& token, EventPlayer& player, const Event& event) {}

void RenderCore::SendChasedValue(LockToken& token, EventPlayer& player, const ChaseRecord& record) {}

void RenderCore::WithdrawNotes(EventPlayer& player, std::int64_t time) {}

PlayerRoute* RenderCore::TrackRouteOf(const Track& track) const { return RouteOf(track); }

void RenderCore::PlayCurveStep(LockToken& token, EventPlayer& player, std::uint32_t value, std::int64_t rampTime,
                               std::uint32_t rampValue) {}
