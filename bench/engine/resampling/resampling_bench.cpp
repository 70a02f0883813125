// Converting 10 minutes of stereo float32 from 44.1 to 48 kHz with
// ResampleSound at each quality, and sox's `rate` on the same samples in the
// same run: sox -v (its very high quality) against our two higher
// qualities, sox -h (high) against the 136.45 dB one. Goal: at least sox's
// speed at equal or better rejection (the rejection figures are measured by
// the resampling test of the probe program).
//
// sox reads a float WAVE file of the samples from the page cache and writes
// nothing (-n), so both sides do the conversion and little else.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "engine/kernels/sample_format.h"
#include "engine/resampling/resample_sound.h"
#include "model/devices/channel_layout.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"

namespace {

constexpr std::int32_t kRate = 44100;
constexpr std::int64_t kFrames = std::int64_t{10} * 60 * kRate;

// Noise-like content with tones, the same in the sound and in the file.
float SampleAt(std::int64_t frame, std::int32_t channel) {
  const double t = double(frame) / kRate;
  return float(0.3 * std::sin(2 * M_PI * (440.0 + 220.0 * channel) * t) + 0.2 * std::sin(2 * M_PI * 9000.0 * t));
}

struct TenMinutes {
  TenMinutes() {
    cache.SetMemoryLimit(std::uint64_t{8} << 30);
    sound = new Sound(token);
    sound->SetSampleRate(token, kRate);
    sound->SetFormat(token, channel_layout::kStereo, -32, kFrames);
    std::vector<float> piece(65536);
    for (std::int32_t c = 0; c < 2; ++c) {
      SampleWriteCursor writer;
      writer.Reset(sound->GetChannel(c), false);
      for (std::int64_t at = 0; at < kFrames; at += std::int64_t(piece.size())) {
        const auto count = std::int32_t(std::min<std::int64_t>(std::int64_t(piece.size()), kFrames - at));
        for (std::int32_t i = 0; i < count; ++i) piece[std::size_t(i)] = SampleAt(at + i, c);
        SampleCacheLock hold(cache.Mutex());
        writer.Write(token, SampleTransfer{count, piece.data(), kFloat32, 1});
      }
    }
    WriteFile();
  }
  ~TenMinutes() {
    sound->Delete(token);
    std::remove(path.c_str());
  }

  void WriteFile() {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    const std::uint32_t data = std::uint32_t(kFrames * 2 * 4);
    auto put32 = [f](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto put16 = [f](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    put32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(16);
    put16(3);
    put16(2);
    put32(kRate);
    put32(kRate * 8);
    put16(8);
    put16(32);
    std::fwrite("data", 1, 4, f);
    put32(data);
    std::vector<float> frames(2 * 65536);
    for (std::int64_t at = 0; at < kFrames; at += 65536) {
      const auto count = std::min<std::int64_t>(65536, kFrames - at);
      for (std::int64_t i = 0; i < count; ++i)
        for (std::int32_t c = 0; c < 2; ++c) frames[std::size_t(i * 2 + c)] = SampleAt(at + i, c);
      std::fwrite(frames.data(), 8, std::size_t(count), f);
    }
    std::fclose(f);
  }

  SampleBlockCache cache;
  ProjectLockGuard token{ProjectLockGuard::Mode::Exclusive};
  Sound* sound = nullptr;
  std::string path = "/tmp/tarvik-resampling-bench.wav";
};

TenMinutes& Input() {
  static TenMinutes input;
  return input;
}

void ResampleAtQuality(benchmark::State& state) {
  TenMinutes& input = Input();
  const auto format = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    Sound* result = ResampleSound(input.token, *input.sound, format, 48000);
    if (result == nullptr) {
      state.SkipWithError("the resampler refused");
      return;
    }
    result->Delete(input.token);
  }
  state.counters["realtime_multiple"] =
      benchmark::Counter(double(state.iterations()) * 600.0, benchmark::Counter::kIsRate);
}
BENCHMARK(ResampleAtQuality)->Arg(kFloat64)->Arg(kFloat32)->Arg(kInt16)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(2);

void SoxRate(benchmark::State& state) {
  TenMinutes& input = Input();
  const std::string command = std::string("sox -V0 ") + input.path + " -n rate " +
                              (state.range(0) != 0 ? "-v" : "-h") + " 48000";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("sox failed");
      return;
    }
  }
  state.counters["realtime_multiple"] =
      benchmark::Counter(double(state.iterations()) * 600.0, benchmark::Counter::kIsRate);
}
BENCHMARK(SoxRate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
