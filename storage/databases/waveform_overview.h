#pragma once
// The overview of a whole sound as the waveform cache keeps it: for each
// channel in order, n minimums followed by n maximums, where n is the
// number of 512-frame slots of the sound (the last one may be shorter).

#include <cstdint>
#include <span>
#include <vector>

#include "core/project_lock.h"

class SoundChannel;

// The 512-frame slots that `frames` frames need: ceil(frames / 512), 0 for
// no frames or fewer.
std::int64_t OverviewSlots(std::int64_t frames) noexcept;

// Gathers the blocks' overviews of every channel (computing those that are
// not valid) into one array of channels × slots × 2 values. Two blocks that
// share a slot give it the smaller minimum and the larger maximum; an Empty
// block gives zeros, and so do slots that no block reaches. False when a
// block's overview cannot be had (a block that only its file holds and
// whose overview was not read yet): a partial overview is never kept.
// The caller holds the sample-block cache lock.
bool GatherOverview(const LockToken& token, std::span<const SoundChannel* const> channels, std::int64_t frames,
                    std::vector<std::int16_t>& overview);
