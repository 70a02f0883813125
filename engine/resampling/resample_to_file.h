#pragma once
// An existing sound's samples converted to another sample rate and written
// straight into a sound file as they are made: the same file a save of
// ResampleSound's result gives, without a new sound holding every sample.

#include <cstdint>
#include <string>

#include "core/files/file_status.h"
#include "core/project_lock.h"

class Sound;

// Converts as ResampleSound does (`format` sets the quality) and saves the
// result to `path` in the format of its extension, through the safe save.
// The source is not changed; its saved blocks go back to their file behind
// the read. Returns the save's status; kFileFailed when `newRate` is not
// positive or the converter cannot be made. `frames`, when given, gets the
// written length.
FileStatus ResampleSoundToFile(LockToken& token, const Sound& source, std::int32_t format, std::int32_t newRate,
                               const std::wstring& path, std::int64_t* frames = nullptr);
