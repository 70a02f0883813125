#include "storage/soundfiles/standard_sound_formats.h"

#include "model/sounds/sound.h"
#include "storage/soundfiles/aiff_file.h"
#include "storage/soundfiles/sound_file_prefetch.h"
#include "storage/soundfiles/wave_file.h"

namespace {

// From the header read ahead when the thread's project read has one.
FileStatus OpenToRead(FileHandle& file) {
  if (SoundFilePrefetch* ahead = SoundFilePrefetch::OfThisThread(); ahead != nullptr && ahead->OpenAhead(file))
    return kFileOk;
  return file.Open(kFileReadOnly);
}

FileStatus ReadSoundFile(LockToken& token, Sound& sound, const std::wstring& path) {
  if (SoundFileKind(path) != 0) {
    AiffFile file(path);
    FileStatus status = OpenToRead(file);
    if (!Succeeded(status)) return status;
    const std::uint32_t type = file.PeekFormType();
    if (type != FourCc("AIFF") && type != FourCc("AIFC")) return file.Close(kFileUnsupported);
    return file.Close(file.Read(token, sound, type));
  }
  WaveFile file(path);
  FileStatus status = OpenToRead(file);
  if (!Succeeded(status)) return status;
  return file.Close(file.Read(token, sound));
}

template <class File>
FileStatus WriteWith(LockToken& token, Sound& sound, const std::wstring& path, const SoundWriteOptions& options,
                     SoundDataLayout* written) {
  File file(path);
  FileStatus status = file.Create(0);
  if (!Succeeded(status)) return status;
  status = file.Write(token, sound, options, written);
  if (Succeeded(status)) status = file.Flush();
  return file.Close(status);
}

FileStatus WriteSoundFile(LockToken& token, Sound& sound, const std::wstring& path, const std::wstring& formatPath,
                          const SoundWriteOptions& options, SoundDataLayout* written) {
  if (SoundFileKind(formatPath) != 0) return WriteWith<AiffFile>(token, sound, path, options, written);
  return WriteWith<WaveFile>(token, sound, path, options, written);
}

constexpr SoundFileFormats kStandard{&ReadSoundFile, &WriteSoundFile};

}  // namespace

const SoundFileFormats& StandardSoundFormats() noexcept { return kStandard; }

void InstallStandardSoundFormats() noexcept { SetSoundFileFormats(&kStandard); }
