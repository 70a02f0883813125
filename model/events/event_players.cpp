#include "model/events/event_players.h"

#include <cmath>
#include <vector>

#include "engine/playback_engine.h"
#include "model/events/event.h"
#include "model/events/track_event_list.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

namespace {
std::vector<EventPlayer*> PlayersOf(const PlaybackEngine& engine, const Event* event) {
  std::vector<EventPlayer*> players;
  for (EventPlayer* p : engine.renderCore.activePlayers)
    if (p->event == event) players.push_back(p);
  return players;
}
}  // namespace

float SoundEventLinearGain(int gainHundredths) noexcept {
  return static_cast<float>(std::pow(10.0, gainHundredths / 100.0 / 20.0));
}

float SoundEventPanPosition(int pan) noexcept { return static_cast<float>(pan / 200.0 + 0.5); }

void StopEventPlayers(LockToken& token, const Event* event) {
  PlaybackEngine* engine = PlaybackEngine::Instance();
  if (engine == nullptr) return;
  for (EventPlayer* p : PlayersOf(*engine, event)) {
    p->StopAt(token, p->CurrentTime(), false);
    p->Release(token);
  }
}

void UpdateEventPlayers(LockToken& token, const Event* event) {
  PlaybackEngine* engine = PlaybackEngine::Instance();
  if (engine == nullptr || !event->IsSource()) return;
  for (EventPlayer* p : PlayersOf(*engine, event)) {
    p->Resync(token);
    if (!event->IsSound() || p->kind != EventPlayer::kSoundPlayer) continue;
    const auto* sound = static_cast<const SoundEvent*>(event);
    const bool bounce = sound->track != nullptr && sound->track->bounceEnabled;
    p->gain.exchange(bounce ? 1.0f : SoundEventLinearGain(sound->gain));
    p->pan.exchange(bounce ? 0.5f : SoundEventPanPosition(sound->pan));
    if (p->state == 1) p->SetupFades(p->CurrentTime());
  }
}

void PostParameterEventValue(const DatabaseObject& object, const ParamEvent& event) {
  PlaybackEngine* engine = PlaybackEngine::Instance();
  if (engine == nullptr || event.IsMuted() || engine->currentObject.load(std::memory_order_acquire) != &object) return;
  // Events reach their track through its event-list part; every track the
  // engine plays is a Track.
  const auto* track = dynamic_cast<const Track*>(event.track);
  const Parameter* parameter = AsParameter(event.GetParameter());
  if (track == nullptr || track->silent || parameter == nullptr) return;
  engine->PostParameterValue(track->FindDeviceTrack(), parameter, parameter->FractionOf(event.value));
}
