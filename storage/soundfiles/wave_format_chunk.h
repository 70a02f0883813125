#pragma once
// The "fmt " chunk of WAVE files: PCM (tag 1), IEEE float (tag 3) and the
// extensible form (tag 0xFFFE) with its channel mask and sub-format.

#include <cstdint>
#include <vector>

#include "storage/soundfiles/sound_file_format.h"

// Reads the chunk and checks what it declares: -988 for a short or
// inconsistent chunk, -987 for a format that is not one of the above.
FileStatus ReadWaveFormatChunk(const std::uint8_t* data, std::uint32_t size, SoundFileFormat* format);

// The chunk for samples of the format: 16 bytes for integer mono or
// stereo, 18 for float mono or stereo, else the 40-byte extensible form.
std::vector<std::uint8_t> MakeWaveFormatChunk(const SoundFileFormat& format);
