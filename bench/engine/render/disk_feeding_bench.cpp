// Sound feeding from files on disk: 128 tracks, each playing a stereo
// 16-bit sound of its own whose blocks are bound to a raw file, through the
// sample cache with a 64 MiB limit (so that the samples keep coming from the
// files), at 44,100 Hz in blocks of 256, paced to real time for 20 s.
//
// As in the playback engine, an audio thread runs one cycle every 256
// frames of wall time while the engine thread renders 800 ms ahead in steps
// of 50 ms and feeds the rings. "underruns" counts the engine steps whose
// feeding found the audio already past what had been fed (goal: 0);
// "late_cycles" the audio cycles that ended after their deadline (on a
// loaded machine mostly a late wake-up of the thread: "longest_cycle_ms"
// and "longest_cycle_cpu_ms" show whether a cycle itself took that long or
// was only kept off the processor);
// "feeding_share" is the engine thread's busy time (player actions and
// feeding, reads from the files included) over the wall time and
// "cycle_share" the audio thread's; "cache_MiB_peak" shows the samples in
// memory staying under the limit.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/engine/render/bench_arrangement.h"
#include "bench/storage/bench_files.h"
#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/timed_player.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"

namespace {

constexpr std::int32_t kFeedRate = 44100;
constexpr std::int32_t kFeedBlock = 256;
constexpr int kFeedTracks = 128;
constexpr std::int64_t kFeedSeconds = 20;
constexpr std::int64_t kFeedFrames = kFeedSeconds * kFeedRate;
constexpr std::uint64_t kCacheLimit = 64ull << 20;
constexpr std::int64_t kAheadMicroseconds = 800000;
constexpr auto kEngineStep = std::chrono::milliseconds(50);

using FeedClock = std::chrono::steady_clock;

// Processor seconds of the calling thread.
double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct DiskFeedingSetup {
  DiskFeedingSetup() : folder("tarvik_disk_feeding_bench") {
    cache.SetCacheFolder(folder.Path().wstring());
    cache.SetMemoryLimit(kCacheLimit);
    cache.SetMaxMemMB(std::int32_t(kCacheLimit >> 20));
    for (int t = 0; t < kFeedTracks; ++t) {
      const auto path = folder.Path() / ("track" + std::to_string(t) + ".raw");
      if (!WriteSampleFile(path, std::uint64_t(kFeedFrames) * 4)) return;
      auto* sound = new Sound(token);
      sound->SetFormat(token, kLayoutStereo, 16, 0);
      sound->SetSampleRate(token, kFeedRate);
      BindToFile(*sound, path);
      sound->AttachChild(token, *arrangement, nullptr);
      bench.PlaceSound(bench.AddTrack(1, nullptr), sound, t * 17, kFeedFrames - t * 17);
    }
    arrangement->RebuildTrackStructure(token);
    ready = true;
  }

  // The sound's blocks read their samples from the interleaved raw file.
  void BindToFile(Sound& sound, const std::filesystem::path& path) {
    sound.ResizeChannels(token, kFeedFrames);
    CacheFile* file = cache.AddSoundFile(path.wstring(), 0, 2, 2, false, false);
    SampleCacheLock hold(cache.Mutex());
    for (std::int32_t c = 0; c < 2; ++c) {
      SoundChannel* channel = sound.GetChannel(c);
      for (SampleBlock* b = channel->FirstBlock(); b != nullptr; b = channel->NextBlock(b))
        cache.AttachBlock(token, *b, file, c, nullptr, nullptr);
    }
  }

  BenchFolder folder;
  SampleBlockCache cache;
  BenchArrangement bench{kFeedRate};
  ProjectLockGuard& token = bench.token;
  Arrangement* arrangement = bench.arrangement;
  bool ready = false;
};

struct FeedingFigures {
  int underruns = 0;
  int lateCycles = 0;
  double engineBusy = 0.0;
  double cycleBusy = 0.0;
  double longestCycle = 0.0;
  double longestCycleCpu = 0.0;
  double wall = 0.0;
  double cachePeakMiB = 0.0;
};

FeedingFigures PlayPaced(DiskFeedingSetup& setup) {
  RenderCore core;
  core.preferences.multiprocessing = false;
  core.OpenOffline(setup.token, kFeedRate, kFeedBlock);
  core.SetObject(setup.token, setup.arrangement);
  core.Rebuild(setup.token);
  FeedingFigures figures;
  // The start, as the engine thread does it before the audio runs: the
  // players start and fill their rings for the first time.
  auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
  player->StartTopLevel(setup.token, setup.arrangement, nullptr, 0, core.Now() + core.Lead());
  core.RenderBlock(setup.token, core.Now() + kAheadMicroseconds, nullptr);

  std::atomic<bool> done{false};
  const auto start = FeedClock::now();
  const auto period = std::chrono::duration<double>(double(kFeedBlock) / kFeedRate);
  std::thread audio([&] {
    for (std::int64_t k = 0; k * kFeedBlock < kFeedFrames; ++k) {
      std::this_thread::sleep_until(start + std::chrono::duration_cast<FeedClock::duration>(period * double(k)));
      const auto begin = FeedClock::now();
      const double cpuBefore = ThreadCpuSeconds();
      core.GetAudioEngine()->ProcessCycle(kFeedBlock);
      figures.longestCycleCpu = std::max(figures.longestCycleCpu, ThreadCpuSeconds() - cpuBefore);
      const auto end = FeedClock::now();
      const double busy = std::chrono::duration<double>(end - begin).count();
      figures.cycleBusy += busy;
      figures.longestCycle = std::max(figures.longestCycle, busy);
      if (end > start + std::chrono::duration_cast<FeedClock::duration>(period * double(k + 1))) ++figures.lateCycles;
    }
    done.store(true, std::memory_order_release);
  });
  std::int64_t underrunSeen = core.LastUnderrunTime();
  while (!done.load(std::memory_order_acquire)) {
    const auto begin = FeedClock::now();
    core.RenderBlock(setup.token, core.Now() + kAheadMicroseconds, nullptr);
    figures.engineBusy += std::chrono::duration<double>(FeedClock::now() - begin).count();
    figures.cachePeakMiB = std::max(figures.cachePeakMiB, double(setup.cache.MemoryInUse()) / 1048576.0);
    if (core.LastUnderrunTime() != underrunSeen) {
      ++figures.underruns;
      underrunSeen = core.LastUnderrunTime();
    }
    std::this_thread::sleep_until(begin + kEngineStep);
  }
  audio.join();
  figures.wall = std::chrono::duration<double>(FeedClock::now() - start).count();
  core.StopAllPlayers(setup.token);
  core.Close(setup.token);
  return figures;
}

void DiskFeeding(benchmark::State& state) {
  DiskFeedingSetup setup;
  if (!setup.ready) {
    state.SkipWithError("could not write the sound files");
    return;
  }
  FeedingFigures figures;
  for (auto _ : state) {
    figures = PlayPaced(setup);
    state.SetIterationTime(figures.wall);
  }
  state.counters["underruns"] = figures.underruns;
  state.counters["late_cycles"] = figures.lateCycles;
  state.counters["feeding_share"] = figures.engineBusy / figures.wall;
  state.counters["cycle_share"] = figures.cycleBusy / figures.wall;
  state.counters["cache_MiB_peak"] = figures.cachePeakMiB;
  state.counters["longest_cycle_ms"] = figures.longestCycle * 1e3;
  state.counters["longest_cycle_cpu_ms"] = figures.longestCycleCpu * 1e3;
}

BENCHMARK(DiskFeeding)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
