// The sample data of a sound file read into sample blocks: the first four
// bytes choose the channel count, sample width, byte order, header size and
// how far the channels claim to reach past the file's end; the rest is the
// file. The cache's worker first reads the blocks' overviews from it (a file
// that holds less than its channels claim is given up and its sound told).
// Whatever the bytes, every block reads back as samples or, where the file
// holds none, as silence.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/project_lock.h"
#include "engine/kernels/sample_format.h"
#include "samples/sample_block.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"
#include "tests/samples/fake_overview_subject.h"

namespace {

constexpr std::size_t kLayoutBytes = 4;
constexpr std::int32_t kBitsPerWidth[] = {8, 16, 24, 32};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kLayoutBytes) return 0;
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tarvik-sound-region-fuzz-" + std::to_string(::getpid()) + ".raw");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + kLayoutBytes), std::streamsize(size - kLayoutBytes));
  }
  const std::int32_t channels = 1 + data[0] % 4;
  const std::int32_t widthIndex = data[1] % 4;
  const std::int32_t bytesPerSample = widthIndex + 1;
  const bool bigEndian = (data[1] & 0x10) != 0;
  const bool unsigned8 = bytesPerSample == 1 && (data[1] & 0x20) == 0;
  const std::int64_t headerBytes = data[2] % 64;
  const std::int64_t fileFrames =
      std::max<std::int64_t>(0, std::int64_t(size - kLayoutBytes) - headerBytes) / (channels * bytesPerSample);
  const std::int64_t frames = fileFrames + data[3] * 16 + 1;  // the channels may claim more than the file holds

  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  SampleBlockCache cache;
  CacheFile* file =
      cache.AddSoundFile(path.wstring(), headerBytes, channels, bytesPerSample, unsigned8, bigEndian);
  std::vector<std::unique_ptr<SoundChannel>> sound;
  for (std::int32_t c = 0; c < channels; ++c) {
    SoundChannel& channel = *sound.emplace_back(std::make_unique<SoundChannel>(0, c, kBitsPerWidth[widthIndex]));
    channel.ExtendTo(token, frames);
    for (SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b)) b->AttachToFile(token, file, c);
  }
  FakeOverviewSubject subject;
  for (const auto& channel : sound) subject.channels.push_back(channel.get());
  cache.RequestOverview(token, *file, subject);
  cache.Work();
  if (frames > fileFrames && subject.unreadable == 0) __builtin_trap();  // a file cut short is told
  {
    SampleCacheLock hold(cache.Mutex());
    volatile std::uint8_t sink = 0;
    for (const auto& channel : sound) {
      for (SampleBlock* b = channel->FirstBlock(); b != nullptr; b = channel->NextBlock(b)) {
        const auto* samples = static_cast<const std::uint8_t*>(b->BeginRead(token));
        const std::size_t bytes = std::size_t(b->Frames()) * BytesPerSample(b->Format());
        sink = static_cast<std::uint8_t>(sink + samples[0] + samples[bytes - 1]);
        b->EndAccess(token, true);
      }
    }
  }
  for (const auto& channel : sound) {
    while (SampleBlock* b = channel->FirstBlock()) cache.FreeBlock(token, b);
  }
  return 0;
}
