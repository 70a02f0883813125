#pragma once
// Binds a sound's sample blocks to the sample region of its file, so that
// the blocks fetch their samples on demand; reading a file never loads them.

#include <cstdint>
#include <string>
#include <vector>

#include "core/project_lock.h"

class FileHandle;
class Sound;
struct SoundFileFormat;

struct SampleRegion {
  std::wstring path;
  std::int64_t dataOffset = 0;
  std::int64_t frames = 0;
  std::int32_t channels = 0;
  std::int32_t bytesPerSample = 0;
  bool unsigned8 = false;
  bool bigEndian = false;
};

// Extends the sound's channels to the region's frames and binds every block
// to its channel of the file. With an overview for exactly these frames
// (per channel the minimums, then the maximums of each 512-frame slot) the
// blocks get theirs at once; otherwise the cache's worker computes them.
void BindSampleData(LockToken& token, Sound& sound, const SampleRegion& region,
                    const std::vector<std::int16_t>* overview);

// Gives the sound the rate and format a header declared, with no frames yet,
// and looks up the waveform overview cached for the open file.
void ApplyFileFormat(LockToken& token, Sound& sound, FileHandle& file, const SoundFileFormat& format,
                     std::vector<std::int16_t>& overview, std::int64_t& overviewFrames);
