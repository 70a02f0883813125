#include "model/events/event_players.h"

#include <cmath>
#include <vector>

#include "model/engine/engine_link.h"
#include "model/events/event.h"
#include "model/events/track_event_list.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

namespace {
// Collected first: stopping a player takes it out of the list.
std::vector<EventPlayer*> PlayersOf(const EngineLink& engine, const Event* event) {
  std::vector<EventPlayer*> players;
  const EngineLink::PlayerList& active = engine.ActivePlayers();
  for (EventPlayer* p = active.First(); p != nullptr; p = active.Next(p))
    if (p->parentEvent == event) players.push_back(p);
  return players;
}
}  // namespace

float SoundEventLinearGain(int gainHundredths) noexcept {
  return static_cast<float>(std::pow(10.0, gainHundredths / 100.0 / 20.0));
}

float SoundEventPanPosition(int pan) noexcept { return static_cast<float>(pan / 200.0 + 0.5); }

void StopEventPlayers(LockToken& token, const Event* event) {
  EngineLink* engine = EngineLink::Instance();
  if (engine == nullptr) return;
  for (EventPlayer* p : PlayersOf(*engine, event)) {
    p->Stop(token, engine->Now(), false);
    p->Release(token);
  }
}

void UpdateEventPlayers(LockToken& token, const Event* event) {
  EngineLink* engine = EngineLink::Instance();
  if (engine == nullptr || !event->IsSource()) return;
  for (EventPlayer* p : PlayersOf(*engine, event)) {
    engine->RefreshPlayerMute(token, p);
    if (!event->IsSound() || p->kind != EventPlayer::kSoundPlayer) continue;
    const auto* sound = static_cast<const SoundEvent*>(event);
    const bool bounce = sound->track != nullptr && sound->track->bounceEnabled;
    p->gain.exchange(bounce ? 1.0f : SoundEventLinearGain(sound->gain));
    p->pan.exchange(bounce ? 0.5f : SoundEventPanPosition(sound->pan));
    if (p->state.load(std::memory_order_acquire) == PlayerState::Playing) p->UpdateEnvelope(p->lastPosition);
  }
}

void PostParameterEventValue(const DatabaseObject& object, const ParamEvent& event) {
  EngineLink* engine = EngineLink::Instance();
  if (engine == nullptr || event.IsMuted() || engine->PlayedObject() != &object) return;
  // Events reach their track through its event-list part; every track the
  // engine plays is a Track.
  const auto* track = dynamic_cast<const Track*>(event.track);
  const Parameter* parameter = AsParameter(event.GetParameter());
  if (track == nullptr || track->silent || parameter == nullptr) return;
  engine->PostParameter(track, parameter, parameter->FractionOf(event.value));
}
