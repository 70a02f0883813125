// probe resample IN OUT RATE [QUALITY]
//
// Loads IN, converts it to RATE frames a second with the resampler the
// metronome uses and saves the result to OUT in the format of its extension.
// The converter's quality is that of IN's sample format, or of the format
// QUALITY names (f32, f64, s8, s16, s24, s32). Prints the frame counts and
// the save status.

#include <cstdio>
#include <cwchar>

#include "core/text/utf8.h"
#include "engine/kernels/sample_format.h"
#include "engine/resampling/resample_sound.h"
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
  Sound* result = ResampleSound(loaded.token, source, quality, std::int32_t(rate));
  if (result == nullptr) {
    std::printf("refused\n");
    return 1;
  }
  const FileStatus status = result->SaveFile(loaded.token, args[1], SoundWriteOptions{});
  std::printf("frames %lld -> %lld status %d %s\n", static_cast<long long>(source.GetLength()),
              static_cast<long long>(result->GetLength()), status, ToUtf8(FileStatusText(status)).c_str());
  result->Delete(loaded.token);
  return Succeeded(status) ? 0 : 1;
}
