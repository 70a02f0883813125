#pragma once
// Writes the samples of a range of channels interleaved, frame after frame,
// in passes through one 256 KiB buffer, holding at most one pinned block per
// channel. Integer samples go out little-endian in their file width; 8-bit
// samples unsigned (WAVE) or signed (AIFF).

#include <atomic>
#include <cstdint>

#include "core/files/file_handle.h"
#include "core/project_lock.h"
#include "storage/soundfiles/sound_write_range.h"

class PlanarSampleSource;

struct SampleWriteRequest {
  const SoundWriteRange* range = nullptr;
  std::int32_t bits = 16;  // the sound's format: the blocks hold FormatFromBits(bits)
  bool unsigned8 = false;
  std::atomic<float>* progress = nullptr;
  const std::atomic<std::uint8_t>* cancel = nullptr;
  // When set, the range's frames come from it, pass by pass, instead of
  // from the channels' blocks.
  PlanarSampleSource* samples = nullptr;
};

inline constexpr std::size_t kInterleaveBufferBytes = 262144;

// -986 when cancelled before a pass, -992 when samples could not be read
// from the sound's file, -900 when the request's source could not make them,
// the file's status when a write fails.
FileStatus WriteInterleavedSamples(const LockToken& token, FileHandle& file, const SampleWriteRequest& request);
