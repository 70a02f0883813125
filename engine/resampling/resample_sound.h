#pragma once
// A new sound holding an existing sound's samples at another sample rate.
// The metronome uses it when a click file's rate differs from the engine's.

#include <cstdint>

#include "core/project_lock.h"

class Sound;

// The source's frames converted from its sample rate to `newRate`, channel
// by channel in step: ceil(length × newRate / rate) frames, the source's
// channel layout and sample width, and `newRate` as its rate. `format` is
// the source's sample format; it sets the converter's quality. The tail past
// the source's last frame is the converter's decay on silence. The caller
// owns the new sound; the source is not changed. Takes the sample-block
// cache lock for the call. Null when `newRate` is not positive or the
// converter cannot be made.
Sound* ResampleSound(LockToken& token, const Sound& source, std::int32_t format, std::int32_t newRate);
