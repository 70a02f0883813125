#pragma once
// Walks a frame range of a sound's channels block by block, under the
// sample-block cache lock for the whole walk: each run of frames that lies
// within one source block and one destination block is handed to the
// caller with both blocks pinned. Source blocks without samples read as
// zeros; destination frames past the source's end are left as they are
// (the destinations are blank saved channels, so they read as zeros).

#include <cstdint>
#include <functional>
#include <vector>

#include "core/project_lock.h"

class SoundChannel;
class ProgressTask;

// Processes `frames` samples from `source` into `destination`; k is the
// index within the range of the run's first frame.
using SampleRun = std::function<void(const void* source, void* destination, std::int32_t frames, std::int64_t k)>;

// Frames [first, first + count) of sources[i] into [0, count) of
// destinations[i]. Null sources are passed over. Progress runs over all
// channels together.
void WalkFrames(const LockToken& token, const std::vector<SoundChannel*>& sources,
                const std::vector<SoundChannel*>& destinations, std::int64_t first, std::int64_t count,
                ProgressTask* progress, const SampleRun& run);

// As WalkFrames, with frame first + k going to frame count - 1 - k.
void WalkFramesReversed(const LockToken& token, const std::vector<SoundChannel*>& sources,
                        const std::vector<SoundChannel*>& destinations, std::int64_t first, std::int64_t count,
                        ProgressTask* progress);

// Hands every run of [first, first + count) of each channel that holds
// samples to `scan`; blocks without samples are passed over.
using SampleScan = std::function<void(const void* samples, std::int32_t frames)>;
void ScanFrames(const LockToken& token, const std::vector<SoundChannel*>& sources, std::int64_t first,
                std::int64_t count, ProgressTask* progress, const SampleScan& scan);
