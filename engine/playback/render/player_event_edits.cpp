// How edits of the object model reach the players they concern. The model
// calls these through its engine link with the project lock held; players
// are collected first because stopping one takes it out of the list.

#include <vector>

#include "engine/playback/render/player_core.h"
#include "model/events/event.h"
#include "model/events/event_players.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"

namespace {

template <typename Matches>
std::vector<EventPlayer*> CollectPlayers(const PlayerCore::PoolList& active, Matches matches) {
  std::vector<EventPlayer*> players;
  for (EventPlayer* p = active.First(); p != nullptr; p = active.Next(p))
    if (matches(*p)) players.push_back(p);
  return players;
}

}  // namespace

void PlayerCore::StopPlayersOfEvent(LockToken& token, const Event* event) {
  for (EventPlayer* p : CollectPlayers(active_, [event](const EventPlayer& p) { return p.parentEvent == event; })) {
    p->Stop(token, Now(), false);
    p->Release(token);
  }
}

void PlayerCore::UpdatePlayersOfEvent(LockToken& token, const Event* event) {
  for (EventPlayer* p : CollectPlayers(active_, [event](const EventPlayer& p) { return p.parentEvent == event; })) {
    RefreshPlayerMute(token, p);
    if (!event->IsSound() || p->kind != EventPlayer::kSoundPlayer) continue;
    const auto* sound = static_cast<const SoundEvent*>(event);
    const bool bounce = sound->track != nullptr && sound->track->bounceEnabled;
    p->gain.exchange(bounce ? 1.0f : SoundEventLinearGain(sound->gain));
    p->pan.exchange(bounce ? 0.5f : SoundEventPanPosition(sound->pan));
    if (p->state.load(std::memory_order_acquire) == PlayerState::Playing) p->UpdateEnvelope(p->lastPosition);
  }
}

void PlayerCore::StopPlayersOfSound(LockToken& token, const Sound* sound) {
  const auto reads = [sound](const EventPlayer& p) {
    return p.kind == EventPlayer::kSoundPlayer && p.parentEvent != nullptr && p.parentEvent->GetSource() == sound;
  };
  for (EventPlayer* p : CollectPlayers(active_, reads)) p->Stop(token, Now(), true);
}
