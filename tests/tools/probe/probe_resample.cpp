// probe resample IN OUT RATE [QUALITY]
//
// Loads IN, converts it to RATE frames a second with the resampler the
// metronome uses, writing the result to OUT in the format of its extension
// as it is made.
// The converter's quality is that of IN's sample format, or of the format
// QUALITY names (f32, f64, s8, s16, s24, s32). Prints the frame counts and
// the save status.

#include <cstdio>
#include <cwchar>

#include "core/text/utf8.h"
#include "engine/kernels/sample_format.h"
#include "engine/resampling/resample_to_file.h"
#include "tests/tools/probe/probe_command.h"
#include "tests/tools/probe/probe_loaded_sound.h"

namespace {

struct QualityName {
  const wchar_t* name;
  std::int32_t format;
};

constexpr QualityName kQualityNames[] = {{L"f32", kFloat32}, {L"f64", kFloat64}, {L"s8", kInt8},
                                         {L"s16", kInt16},   {L"s24", kInt24},   {L"s32", kInt32}};

}  // namespace

int RunResampleProbe(const ProbeArguments& args) {
  if (args.size() != 3 && args.size() != 4) return 2;
  std::int32_t quality = -1;
  if (args.size() == 4) {
    for (const QualityName& q : kQualityNames)
      if (args[3] == q.name) quality = q.format;
    if (quality < 0) return 2;
  }
  const long rate = std::wcstol(args[2].c_str(), nullptr, 10);
  if (rate <= 0 || rate > 1000000) return 2;
  LoadedSound loaded(args[0]);
  if (!loaded.Usable()) {
    std::printf("status %d\n", loaded.status);
    return 1;
  }
  Sound& source = *loaded.sound;
  if (quality < 0) quality = source.GetSampleFormat();
  std::int64_t frames = 0;
  const FileStatus status = ResampleSoundToFile(loaded.token, source, quality, std::int32_t(rate), args[1], &frames);
  std::printf("frames %lld -> %lld status %d %s\n", static_cast<long long>(source.GetLength()),
              static_cast<long long>(frames), status, ToUtf8(FileStatusText(status)).c_str());
  return Succeeded(status) ? 0 : 1;
}
