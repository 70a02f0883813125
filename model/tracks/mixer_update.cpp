#include "model/tracks/mixer_update.h"

#include "engine/playback_engine.h"

void PostMixerUpdate() {
  if (PlaybackEngine* engine = PlaybackEngine::Instance()) engine->PostMixerUpdate();
}
