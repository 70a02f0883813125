// Sample-data edits on long sounds: deleting a second from the middle and
// undoing it (block work, not frame work), and normalizing an hour of
// stereo audio against `sox norm` on the same data in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "actions/samples/sample_delete_segment_action.h"
#include "actions/samples/sample_process_action.h"
#include "core/project_lock.h"
#include "engine/kernels/sample_format.h"
#include "model/devices/channel_layout.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"

namespace {

constexpr std::int32_t kRate = 48000;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// A stereo 16-bit sound of `minutes` filled with a noisy pattern that stays
// below half scale; also returns the interleaved samples when asked.
struct LongSound {
  LongSound(std::int64_t minutes, std::vector<std::int16_t>* interleaved = nullptr, bool blank = false) {
    cache.SetMemoryLimit(std::uint64_t{16} << 30);
    sound = new Sound(token);
    frames = minutes * 60 * kRate;
    sound->SetFormat(token, channel_layout::kStereo, 16, frames);
    if (blank) return;
    std::vector<std::int16_t> piece(SampleBlock::kMaxFrames);
    std::uint32_t seed = 12345;
    if (interleaved != nullptr) interleaved->resize(std::size_t(frames) * 2);
    for (std::int32_t c = 0; c < 2; ++c) {
      SampleWriteCursor writer;
      writer.Reset(sound->GetChannel(c), false);
      for (std::int64_t at = 0; at < frames; at += std::int64_t(piece.size())) {
        const auto count = std::int32_t(std::min<std::int64_t>(std::int64_t(piece.size()), frames - at));
        for (std::int32_t i = 0; i < count; ++i) {
          seed = seed * 1664525u + 1013904223u;
          piece[std::size_t(i)] = std::int16_t(std::int32_t(seed >> 16) % 12000);
          if (interleaved != nullptr) (*interleaved)[std::size_t(at + i) * 2 + std::size_t(c)] = piece[std::size_t(i)];
        }
        SampleCacheLock hold(cache.Mutex());
        writer.Write(token, SampleTransfer{count, piece.data(), kInt16, 1});
      }
    }
    for (SoundChannel* channel : sound->Channels()) channel->ComputeOverviews(token, nullptr);
  }
  ~LongSound() { sound->Delete(token); }

  SampleBlockCache cache;
  ProjectLockGuard token{ProjectLockGuard::Mode::Exclusive};
  Sound* sound = nullptr;
  std::int64_t frames = 0;
};

// Deletes one second from the middle of the sound and undoes it; the
// counters split the time between building (copying the second), redo
// (freeing it and moving the later blocks) and undo (putting it back).
// With range(1) set the sound is silence without sample memory, which
// leaves the block work alone: moved blocks with samples also get their
// overviews recomputed, since a move changes their 512-frame slots.
void BM_SampleDeleteSecondAndUndo(benchmark::State& state) {
  LongSound long_sound(state.range(0), nullptr, state.range(1) != 0);
  Sound& sound = *long_sound.sound;
  const std::int64_t middle = long_sound.frames / 2 + 777;
  double build = 0, redo = 0, undo = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    SampleDeleteSegmentAction action(long_sound.token, sound, middle, kRate);
    const auto t1 = Clock::now();
    action.DoRedo(long_sound.token, sound);
    action.SetDone(true);
    const auto t2 = Clock::now();
    action.DoUndo(long_sound.token, sound);
    action.SetDone(false);
    const auto t3 = Clock::now();
    build += Seconds(t0, t1);
    redo += Seconds(t1, t2);
    undo += Seconds(t2, t3);
  }
  const double n = double(state.iterations());
  state.counters["build_ms"] = 1000 * build / n;
  state.counters["redo_ms"] = 1000 * redo / n;
  state.counters["undo_ms"] = 1000 * undo / n;
  state.counters["blocks"] = double(sound.GetChannel(0)->BlockCount() * 2);
}
BENCHMARK(BM_SampleDeleteSecondAndUndo)
    ->ArgsProduct({{1, 10, 60}, {0, 1}})
    ->ArgNames({"minutes", "blank"})
    ->Unit(benchmark::kMillisecond);

// Normalizing the whole hour, against sox reading and normalizing the same
// samples from a raw file. "vs_sox" is sox's time over ours: above 1 we are
// faster. "cache_lock_ms" is how long the computation holds the cache lock
// (all of it), which is how long sound feeding would wait meanwhile.
void BM_NormalizeHourVsSox(benchmark::State& state) {
  std::vector<std::int16_t> interleaved;
  LongSound long_sound(60, &interleaved);
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::filesystem::path in = folder / "tarvik_norm_bench_in.raw";
  const std::filesystem::path out = folder / "tarvik_norm_bench_out.raw";
  {
    std::ofstream file(in, std::ios::binary);
    file.write(reinterpret_cast<const char*>(interleaved.data()), std::streamsize(interleaved.size() * 2));
  }
  interleaved.clear();
  interleaved.shrink_to_fit();
  const std::string sox = "sox -t raw -r 48000 -e signed -b 16 -c 2 '" + in.string() + "' -t raw '" + out.string() +
                          "' norm 2>/dev/null";
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto action = SampleProcessAction::MakeNormalize(long_sound.token, *long_sound.sound, 0, long_sound.frames);
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(action.get());
    action.reset();
    const auto t2 = Clock::now();
    const int status = std::system(sox.c_str());
    const auto t3 = Clock::now();
    if (status != 0) {
      state.SkipWithError("sox norm failed");
      break;
    }
    ours += Seconds(t0, t1);
    theirs += Seconds(t2, t3);
  }
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  const double n = double(state.iterations());
  state.counters["ours_s"] = ours / n;
  state.counters["sox_s"] = theirs / n;
  state.counters["vs_sox"] = ours > 0 ? theirs / ours : 0;
  state.counters["cache_lock_ms"] = 1000 * ours / n;
}
BENCHMARK(BM_NormalizeHourVsSox)->Iterations(2)->Unit(benchmark::kSecond);

}  // namespace
