#include "model/events/sound_event_fade.h"

#include "model/events/event.h"

bool SoundEventFade::operator==(const SoundEventFade& o) const noexcept {
  return gain == o.gain && pan == o.pan && fadeInCurve[0] == o.fadeInCurve[0] && fadeInCurve[1] == o.fadeInCurve[1] &&
         fadeOutCurve[0] == o.fadeOutCurve[0] && fadeOutCurve[1] == o.fadeOutCurve[1] && fadeIn == o.fadeIn &&
         fadeOut == o.fadeOut;
}

SoundEventFade SoundEventFade::Of(const SoundEvent& e) noexcept {
  SoundEventFade f;
  f.gain = e.gain;
  f.pan = e.pan;
  f.fadeInCurve[0] = e.fadeInCurve[0];
  f.fadeInCurve[1] = e.fadeInCurve[1];
  f.fadeOutCurve[0] = e.fadeOutCurve[0];
  f.fadeOutCurve[1] = e.fadeOutCurve[1];
  f.fadeIn = e.fadeIn;
  f.fadeOut = e.fadeOut;
  return f;
}

void SoundEventFade::WriteTo(SoundEvent& e) const noexcept {
  e.gain = gain;
  e.pan = pan;
  e.fadeInCurve[0] = fadeInCurve[0];
  e.fadeInCurve[1] = fadeInCurve[1];
  e.fadeOutCurve[0] = fadeOutCurve[0];
  e.fadeOutCurve[1] = fadeOutCurve[1];
  e.fadeIn = fadeIn;
  e.fadeOut = fadeOut;
}
