#pragma once
// Reads a stretch of a sound as one float signal: every channel's frames
// added together, straight from the sample blocks (pinned one at a time
// under the cache lock) without copying the sound.

#include <cstdint>

#include "core/project_lock.h"

class Sound;

// Clears buffer[0, frames) and adds each channel's frames [first, first +
// frames) into it; frames past a channel's end and blocks without samples
// add nothing. The cache lock is held for the whole call only.
void MixChannelsInto(const LockToken& token, const Sound& sound, std::int64_t first, std::int32_t frames,
                     float* buffer);
