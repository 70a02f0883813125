#include "model/events/event_players.h"

#include <cmath>

#include "model/engine/engine_link.h"
#include "model/events/event.h"
#include "model/events/track_event_list.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

float SoundEventLinearGain(int gainHundredths) noexcept {
  return static_cast<float>(std::pow(10.0, gainHundredths / 100.0 / 20.0));
}

float SoundEventPanPosition(int pan) noexcept { return static_cast<float>(pan / 200.0 + 0.5); }

void StopEventPlayers(LockToken& token, const Event* event) {
  if (EngineLink* engine = EngineLink::Instance()) engine->StopPlayersOfEvent(token, event);
}

void UpdateEventPlayers(LockToken& token, const Event* event) {
  if (EngineLink* engine = EngineLink::Instance(); engine != nullptr && event->IsSource())
    engine->UpdatePlayersOfEvent(token, event);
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
