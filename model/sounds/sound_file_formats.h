#pragma once
// The seam through which a sound reaches its file formats. The readers and
// writers live above the object model (they bind sample blocks to files and
// fill sounds); whoever starts the program installs them once with
// SetSoundFileFormats. Until then loading and saving report -987.

#include <atomic>
#include <cstdint>
#include <string>

#include "core/files/file_status.h"
#include "core/project_lock.h"

class PlanarSampleSource;
class Sound;

struct SoundWriteOptions {
  std::wstring title;          // the name written into the file; empty: the sound's name
  bool selectionOnly = false;  // the selected channels over the selected frames
  std::atomic<float>* progress = nullptr;               // 0..1, may be null
  const std::atomic<std::uint8_t>* cancel = nullptr;  // set by another thread to stop
  // Where the written frames come from, in order, instead of the sound's
  // blocks (which then only give the shape); the file is then not taken to
  // hold what the blocks show.
  PlanarSampleSource* samples = nullptr;
};

// Where a writer put the samples, so that blocks can be bound to the file.
struct SoundDataLayout {
  std::int64_t dataOffset = 0;
  std::int32_t channels = 0;
  std::int32_t bytesPerSample = 0;
  bool unsigned8 = false;
  bool bigEndian = false;
  bool wholeSound = false;  // every channel over every frame, frame 0 first
};

struct SoundFileFormats {
  // Reads the file into the sound; the format is chosen by the path.
  FileStatus (*read)(LockToken& token, Sound& sound, const std::wstring& path);
  // Creates the file and writes the sound into it in the format of
  // `formatPath` (the final name, which a temporary file may stand in for).
  FileStatus (*write)(LockToken& token, Sound& sound, const std::wstring& path, const std::wstring& formatPath,
                      const SoundWriteOptions& options, SoundDataLayout* written);
};

void SetSoundFileFormats(const SoundFileFormats* formats) noexcept;
const SoundFileFormats* GetSoundFileFormats() noexcept;
