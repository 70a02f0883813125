#pragma once
// A sound file that a recording appends to while it goes on: a WAVE file
// (RF64 once its data passes what 32-bit sizes hold) or an AIFC file,
// created with empty sample data; after every append the sizes in its
// header are written again, so that the file is complete at every step and
// a crash loses at most what was not appended yet. The file is open only
// while it is created or appended to: between appends, and after the last,
// nothing keeps a save of the take from putting a new file in its place
// (and a file found changed since the last append is not written to).

#include <cstdint>
#include <string>
#include <vector>

#include "core/files/file_handle.h"
#include "core/project_lock.h"
#include "storage/soundfiles/sound_file_format.h"

class SoundChannel;

class GrowingSoundFile {
 public:
  enum class Container { kWave, kAifc };
  // The largest size a 32-bit RIFF or FORM size field holds.
  static constexpr std::uint64_t kLargest32BitForm = 0xFFFFFFFF;

  // `largestForm` is the form size above which a WAVE file becomes RF64
  // and an AIFC file stops growing (smaller only to try it out).
  GrowingSoundFile(std::wstring path, Container container, std::uint64_t largestForm = kLargest32BitForm)
      : file_(std::move(path)), container_(container), largestForm_(largestForm) {}

  // Creates (or empties) the file for samples of `bits` (8..32 integer,
  // -32 or -64 float) in the channel layout at the rate.
  FileStatus Create(std::uint32_t layout, std::int32_t channels, std::int32_t bits, std::int32_t rate);
  // Appends frames [from, from + frames) of the channels (a sound's blocks,
  // in the format of `bits`; the caller holds the cache lock) and writes the
  // sizes. An AIFC file that would pass its largest size, and a file that
  // is not as the last append left it, are not written to (kFileCannotWrite).
  FileStatus Append(const LockToken& token, const std::vector<SoundChannel*>& channels, std::int64_t from,
                    std::int64_t frames);

  // Nothing to do: the file is closed after each step (kept for callers that
  // end a take explicitly).
  FileStatus Close() { return file_.Close(); }

  std::int64_t Frames() const noexcept { return format_.FrameBytes() > 0 ? std::int64_t(dataBytes_) / format_.FrameBytes() : 0; }
  const std::wstring& Path() const noexcept { return file_.Path(); }
  bool IsRf64() const noexcept { return rf64_; }

 private:
  // Opens the file for an append; kFileCannotWrite when its size is not the
  // one the last append left.
  FileStatus Reopen();
  FileStatus CreateWave();
  FileStatus CreateAifc();
  FileStatus WriteSizes();
  FileStatus WriteWaveSizes(std::uint64_t formSize);
  FileStatus WriteAifcSizes(std::uint64_t formSize);
  FileStatus WriteU32At(std::uint64_t at, std::uint64_t value, bool bigEndian);

  FileHandle file_;
  Container container_;
  std::uint64_t largestForm_;
  SoundFileFormat format_;
  std::uint64_t dataStart_ = 0;
  std::uint64_t dataBytes_ = 0;
  bool rf64_ = false;
};
