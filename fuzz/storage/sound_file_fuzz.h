#pragma once
// A sound file read through Sound::LoadFile (the format seam, the WAVE or
// AIFF reader and its header checks), every sample read back, then saved as
// WAVE and as AIFC (both writers, whatever the source format) and each copy
// read again: whatever the bytes, a status and never a crash, a read past
// the file or an allocation the file does not justify. The loaded sound is
// also mixed down the way beat slicing reads it, and the header checks are
// held to their promises on numbers taken from the input.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "actions/slicing/channel_mix_reader.h"
#include "core/project_lock.h"
#include "engine/kernels/sample_format.h"
#include "fuzz/support/fuzz_input_file.h"
#include "model/sounds/sound.h"
#include "model/sounds/sound_file_formats.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "storage/soundfiles/sound_file_format.h"
#include "storage/soundfiles/standard_sound_formats.h"

namespace tarvik_fuzz {

inline void ReadEverySample(const LockToken& token, SampleBlockCache& cache, Sound& sound) {
  std::vector<float> buffer(4096);
  SampleCacheLock hold(cache.Mutex());
  for (std::int32_t c = 0; c < sound.GetChannelCount(); ++c) {
    SampleReadCursor reader;
    reader.Reset(sound.GetChannel(c), true);
    while (reader.Read(token, SampleTransfer{std::int32_t(buffer.size()), buffer.data(), kFloat32, 1}) > 0) {
    }
  }
}

// The mix-down reads every frame once and only finite values come out of
// integer data (float files may hold anything).
inline void MixEveryFrame(const LockToken& token, const Sound& sound) {
  constexpr std::int32_t kPiece = 4096;
  std::vector<float> buffer(kPiece);
  const std::int64_t length = sound.GetLength();
  for (std::int64_t first = 0; first < length + kPiece; first += kPiece) {
    MixChannelsInto(token, sound, first, kPiece, buffer.data());
  }
}

// The header checks on numbers from the input: an accepted format has a
// frame size that fits, and the frames present never reach past the file.
inline void CheckFormatRules(const std::uint8_t* data, std::size_t size) {
  if (size < 24) return;
  auto word = [&](std::size_t at) {
    return std::int32_t(data[at] | data[at + 1] << 8 | data[at + 2] << 16 | std::uint32_t(data[at + 3]) << 24);
  };
  SoundFileFormat format;
  format.channels = word(0);
  format.bits = word(4);
  format.bytesPerSample = FileBytesPerSample(format.bits);
  format.rate = word(8);
  if (Succeeded(CheckSoundFileFormat(format))) {
    if (format.channels < 1 || format.channels > 255 || format.FrameBytes() <= 0 || format.rate <= 0) std::abort();
    const std::uint64_t fileSize = std::uint32_t(word(12));
    const std::uint64_t dataStart = std::uint32_t(word(16)) % (fileSize + 1);
    const std::int64_t frames = FramesPresent(std::uint32_t(word(20)), dataStart, fileSize, format.FrameBytes());
    if (frames < 0 || std::uint64_t(frames) * std::uint64_t(format.FrameBytes()) > fileSize - dataStart) std::abort();
  }
}

// What was written must read back.
inline void SaveAndReload(LockToken& token, SampleBlockCache& cache, Sound& sound, FuzzInputFile& file) {
  const std::wstring& copy = file.Write(nullptr, 0);
  if (!Succeeded(sound.SaveFile(token, copy, SoundWriteOptions{}))) return;
  Sound* again = new Sound(token);
  again->SetFilePath(token, copy);
  if (!Succeeded(again->LoadFile(token))) std::abort();
  ReadEverySample(token, cache, *again);
  again->Delete(token);
}

inline int FuzzSoundFile(const std::uint8_t* data, std::size_t size, const char* extension) {
  static FuzzInputFile input(extension);
  static FuzzInputFile waveCopy(".copy.wav");
  static FuzzInputFile aiffCopy(".copy.aif");
  static SampleBlockCache cache;
  InstallStandardSoundFormats();
  if (GetSoundFileFormats() == nullptr) std::abort();
  CheckFormatRules(data, size);
  const std::wstring& path = input.Write(data, size);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sound* sound = new Sound(token);
  sound->SetFilePath(token, path);
  const FileStatus status = sound->LoadFile(token);
  if (Succeeded(status) || status == kFileCutShort) {
    ReadEverySample(token, cache, *sound);
    MixEveryFrame(token, *sound);
    SaveAndReload(token, cache, *sound, waveCopy);
    SaveAndReload(token, cache, *sound, aiffCopy);
  }
  sound->Delete(token);
  return 0;
}

}  // namespace tarvik_fuzz
