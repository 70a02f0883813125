#pragma once
// A WAVE file that a recording appends to while it goes on: created with an
// empty "data" chunk, and after every append the RIFF and data sizes are
// written again, so that the file is a complete WAVE file at every step and
// a crash loses at most what was not appended yet.

#include <cstdint>
#include <string>
#include <vector>

#include "core/files/file_handle.h"
#include "core/project_lock.h"
#include "storage/soundfiles/sound_file_format.h"

class SoundChannel;

class GrowingWaveFile {
 public:
  explicit GrowingWaveFile(std::wstring path) : file_(std::move(path)) {}

  // Creates (or empties) the file for samples of `bits` (8..32 integer,
  // -32 or -64 float) in the channel layout at the rate.
  FileStatus Create(std::uint32_t layout, std::int32_t channels, std::int32_t bits, std::int32_t rate);
  // Appends frames [from, from + frames) of the channels (a sound's blocks,
  // in the format of `bits`; the caller holds the cache lock) and writes the
  // sizes.
  FileStatus Append(const LockToken& token, const std::vector<SoundChannel*>& channels, std::int64_t from,
                    std::int64_t frames);
  FileStatus Close() { return file_.Close(); }

  std::int64_t Frames() const noexcept { return format_.FrameBytes() > 0 ? std::int64_t(dataBytes_) / format_.FrameBytes() : 0; }
  const std::wstring& Path() const noexcept { return file_.Path(); }

 private:
  FileStatus WriteSizes();

  FileHandle file_;
  SoundFileFormat format_;
  std::uint64_t dataStart_ = 0;
  std::uint64_t dataBytes_ = 0;
};
