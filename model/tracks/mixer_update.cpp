#include "model/tracks/mixer_update.h"

#include "model/engine/engine_link.h"

void PostMixerUpdate() {
  if (EngineLink* engine = EngineLink::Instance()) engine->PostMixerLevels();
}
