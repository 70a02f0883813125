#pragma once
// The sound that an export writes when it cannot write the sound itself: a
// copy outside every project, of the whole sound or of its selection, with
// the markers of that range, normalized and at the resolution asked for.

#include <cstdint>

#include "core/project_lock.h"

class Sound;

struct SoundExportSettings {
  std::int32_t bitResolution = 16;  // the sound's encoding: negative for floating point
  bool normalize = false;
};

// True when the sound itself can be written: its own resolution, no
// normalizing.
bool ExportsSoundItself(const Sound& sound, const SoundExportSettings& settings);

// A normalized export converts only afterwards when the sound's data are
// finer than the resolution asked for (floating point or more bits).
bool ConvertsAfterNormalizing(std::int32_t soundBits, const SoundExportSettings& settings);

// The caller owns the copy (attached nowhere) and deletes it. With
// selectionOnly the range is the selection (the whole sound when it is
// empty) and channels that are not selected stay silent. Null, with the
// sound shown as missing, when samples of the range could not be read from
// its file. The token holds the lock exclusively.
Sound* MakeExportCopy(LockToken& token, Sound& sound, bool selectionOnly, const SoundExportSettings& settings);
