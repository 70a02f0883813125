#pragma once
// One hour of 48 kHz stereo with 8-bit samples (to keep the benches' memory
// near 350 MB), made once and shared by the benches that draw it.
#include <cstdint>
#include <filesystem>
#include <mutex>

#include "core/project_lock.h"
#include "gui/waveform/waveform_painter.h"
#include "model/devices/channel_layout.h"
#include "model/sounds/sound.h"
#include "samples/sample_block.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"

namespace hour_bench {

inline constexpr std::int64_t kRate = 48000;
inline constexpr std::int64_t kFrames = kRate * 3600;

struct HourOfStereo {
  HourOfStereo() {
    // Everything stays in memory (nothing is spilled, so that no file I/O
    // under the lock counts); spill files, should any come, go to the
    // system's temporary folder.
    cache.SetMaxMemMB(1024);
    cache.SetMemoryLimit(std::uint64_t(1) << 30);
    cache.SetCacheFolder(std::filesystem::temp_directory_path().wstring());
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    sound = new Sound(token);
    sound->SetFormat(token, channel_layout::kStereo, 8, kFrames);
    std::lock_guard<PriorityRecursiveMutex> hold(cache.Mutex());
    for (int c = 0; c < 2; ++c) {
      SoundChannel& channel = *sound->GetChannel(c);
      for (SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b)) {
        auto* s = static_cast<std::int8_t*>(b->BeginWrite(token));
        for (std::int32_t i = 0; i < b->Frames(); ++i) s[i] = std::int8_t((b->Start() + i + c * 7) % 251 - 125);
        b->EndAccess(token, false);
        b->ComputeOverview(token);
      }
    }
  }
  void Compute(WaveformPainter (&painters)[2]) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    for (int c = 0; c < 2; ++c) painters[c].Update(token, *sound, c, nullptr);
  }

  SampleBlockCache cache;
  Sound* sound = nullptr;
};

inline HourOfStereo& Hour() {
  static HourOfStereo* hour = new HourOfStereo();
  return *hour;
}

}  // namespace hour_bench
