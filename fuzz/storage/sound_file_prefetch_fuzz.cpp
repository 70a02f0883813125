// A sound file read ahead, as a project read does, and loaded from what was
// read ahead: the sound must come out as a load of the file itself makes
// it, whatever the bytes. The first byte chooses WAVE or AIFF.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/storage/sound_file_fuzz.h"
#include "storage/soundfiles/sound_file_prefetch.h"

namespace {

struct LoadedSound {
  FileStatus status;
  std::int64_t length;
  std::int32_t rate;
  std::int32_t channels;
  std::int32_t events;
  std::size_t foreignChunks;
  bool operator==(const LoadedSound&) const = default;
};

LoadedSound LoadFrom(LockToken& token, SampleBlockCache& cache, const std::wstring& path) {
  Sound* sound = new Sound(token);
  sound->SetFilePath(token, path);
  const FileStatus status = sound->LoadFile(token);
  if (Succeeded(status) || status == kFileCutShort) tarvik_fuzz::ReadEverySample(token, cache, *sound);
  const LoadedSound loaded{status, sound->GetLength(), sound->GetSampleRate(), sound->GetChannelCount(),
                           sound->GetEventCount(), sound->ForeignChunks().size()};
  sound->Delete(token);
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile wave(".wav");
  static tarvik_fuzz::FuzzInputFile aiff(".aif");
  static SampleBlockCache cache;
  if (size == 0) return 0;
  InstallStandardSoundFormats();
  tarvik_fuzz::FuzzInputFile& input = (data[0] & 1) != 0 ? aiff : wave;
  const std::wstring path = input.Write(data + 1, size - 1);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  const LoadedSound direct = LoadFrom(token, cache, path);
  LoadedSound ahead;
  {
    const SoundFilePrefetch prefetch({path});
    ahead = LoadFrom(token, cache, path);
  }
  if (!(ahead == direct)) std::abort();
  return 0;
}
