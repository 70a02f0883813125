// A sound file from outside (a WAVE file as found on disk) converted to
// another rate straight into a file: whatever the bytes, a status and never
// a crash or a read past the file, and a file the conversion says it wrote
// reads back with the length it reported.
//
// The first byte picks the new rate, the second the output's format and
// quality; the rest is the WAVE file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/project_lock.h"
#include "engine/kernels/sample_format.h"
#include "engine/resampling/resample_to_file.h"
#include "fuzz/support/fuzz_input_file.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "storage/soundfiles/standard_sound_formats.h"

namespace {

constexpr std::array<std::int32_t, 8> kRates = {1, 8000, 11025, 22050, 44100, 48000, 96000, 0};
constexpr std::array<std::int32_t, 4> kQualities = {kInt16, kInt24, kFloat32, kFloat64};
// Upsampling a long input to a high rate makes a large file: such inputs
// are passed over to keep every run short.
constexpr std::int64_t kMostWrittenFrames = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static tarvik_fuzz::FuzzInputFile input(".wav");
  static tarvik_fuzz::FuzzInputFile waveOutput(".resampled.wav");
  static tarvik_fuzz::FuzzInputFile aiffOutput(".resampled.aif");
  // Loaded sounds hand their blocks to the sample cache, as in the program.
  static SampleBlockCache cache;
  InstallStandardSoundFormats();
  const std::int32_t rate = kRates[data[0] % kRates.size()];
  const std::int32_t quality = kQualities[data[1] % kQualities.size()];
  tarvik_fuzz::FuzzInputFile& output = (data[1] & 0x80) != 0 ? aiffOutput : waveOutput;
  const std::wstring& path = input.Write(data + 2, size - 2);

  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sound* source = new Sound(token);
  source->SetFilePath(token, path);
  const FileStatus loaded = source->LoadFile(token);
  const std::int32_t sourceRate = source->GetSampleRate();
  if ((Succeeded(loaded) || loaded == kFileCutShort) && sourceRate > 0 &&
      (rate <= 0 || source->GetLength() / sourceRate * rate < kMostWrittenFrames)) {
    std::int64_t frames = -1;
    const std::wstring& written = output.Write(nullptr, 0);
    const FileStatus status = ResampleSoundToFile(token, *source, quality, rate, written, &frames);
    if (rate <= 0 && Succeeded(status)) std::abort();  // no rate, no file
    if (Succeeded(status)) {
      Sound* again = new Sound(token);
      again->SetFilePath(token, written);
      if (!Succeeded(again->LoadFile(token))) std::abort();
      if (again->GetLength() != frames || again->GetSampleRate() != rate) std::abort();
      again->Delete(token);
    }
  }
  source->Delete(token);
  return 0;
}
