#pragma once
// A sound file read through Sound::LoadFile (the format seam, the WAVE or
// AIFF reader and its header checks), every sample read back, then saved as
// WAVE and as AIFC (both writers, whatever the source format) and each copy
// read again: whatever the bytes, a status and never a crash, a read past
// the file or an allocation the file does not justify.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/project_lock.h"
#include "engine/kernels/sample_format.h"
#include "fuzz/support/fuzz_input_file.h"
#include "model/sounds/sound.h"
#include "storage/samples/sample_block_cache.h"
#include "storage/samples/sample_cursor.h"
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
  const std::wstring& path = input.Write(data, size);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sound* sound = new Sound(token);
  sound->SetFilePath(token, path);
  const FileStatus status = sound->LoadFile(token);
  if (Succeeded(status) || status == kFileCutShort) {
    ReadEverySample(token, cache, *sound);
    SaveAndReload(token, cache, *sound, waveCopy);
    SaveAndReload(token, cache, *sound, aiffCopy);
  }
  sound->Delete(token);
  return 0;
}

}  // namespace tarvik_fuzz
