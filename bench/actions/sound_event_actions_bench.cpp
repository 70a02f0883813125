// Edits of sound events that read or assemble audio: the beat-slice
// analysis of a long take, which is to run at least 100 times faster than
// real time (the "realtime" counter is seconds of audio per second), and
// merging a thousand sound events with gaps into a new sound.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "actions/merge/merge_events_action.h"
#include "actions/slicing/beat_slice_action.h"
#include "core/project_lock.h"
#include "engine/kernels/sample_format.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"

namespace {

constexpr std::int32_t kRate = 44100;

// A project with one arrangement of one track.
struct BenchProject {
  explicit BenchProject(LockToken& token) : project(new Project) {
    arrangement = new Arrangement(token);
    arrangement->AttachChild(token, *project, nullptr);
    track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    arrangement->RebuildTrackStructure(token);
  }
  ~BenchProject() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    project->Delete(token);
  }
  Project* project;
  Arrangement* arrangement;
  Track* track;
};

// A take of decaying noise bursts, four a second of `rate`, the same in
// every channel.
Sound* BurstTake(LockToken& token, SampleBlockCache& cache, Arrangement& arrangement, std::int64_t frames,
                 int channels = 1, std::int32_t rate = kRate) {
  auto* sound = new Sound(token);
  sound->SetFormat(token, channels == 2 ? channel_layout::kStereo : channel_layout::kMono, 16, frames);
  std::vector<std::int16_t> values(static_cast<std::size_t>(frames));
  std::uint32_t noise = 1;
  float level = 0;
  for (std::int64_t i = 0; i < frames; ++i) {
    if (i % (rate / 4) == 0) level = 20000;
    level *= 0.9995f;
    noise = noise * 1664525u + 1013904223u;
    values[std::size_t(i)] = std::int16_t(level * (float(noise >> 16) / 32768.0f - 1.0f));
  }
  {
    SampleCacheLock hold(cache.Mutex());
    for (int channel = 0; channel < channels; ++channel) {
      SampleWriteCursor writer;
      writer.Reset(sound->GetChannel(channel), false);
      writer.Write(token, SampleTransfer{std::int32_t(frames), values.data(), kInt16, 1});
    }
  }
  sound->AttachChild(token, arrangement, nullptr);
  return sound;
}

// Minutes of a 48 kHz stereo take.
void BM_BeatSliceAnalysis(benchmark::State& state) {
  constexpr std::int32_t kSliceRate = 48000;
  const std::int64_t frames = std::int64_t(state.range(0)) * 60 * kSliceRate;
  SampleBlockCache cache;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  BenchProject bench(token);
  Sound* take = BurstTake(token, cache, *bench.arrangement, frames, 2, kSliceRate);
  auto* event = CreateEventOf<SoundEvent>();
  event->InitFromSampleLength(0, frames, take, bench.track);
  event->flags |= event_flags::kSelected;
  {
    EventEditScope scope(token, *bench.arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
  }
  std::size_t slices = 0;
  for (auto _ : state) {
    BeatSliceAction action(token, *bench.arrangement, 0.5, 5);
    slices = action.Entries().empty() ? 0 : action.Entries()[0].parts.size();
    benchmark::DoNotOptimize(slices);
  }
  state.counters["slices"] = double(slices);
  state.counters["realtime"] =
      benchmark::Counter(double(frames) / kSliceRate * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BeatSliceAnalysis)->Arg(10)->Unit(benchmark::kMillisecond);

// A thousand selected events, each a tenth of a second of the take with a
// gap after it: the merge builds a new sound from all of them.
void BM_MergeSoundEvents(benchmark::State& state) {
  const auto count = std::int64_t(state.range(0));
  constexpr std::int64_t kPiece = kRate / 10;
  SampleBlockCache cache;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  BenchProject bench(token);
  Sound* take = BurstTake(token, cache, *bench.arrangement, count * kPiece);
  {
    EventEditScope scope(token, *bench.arrangement);
    scope.Begin();
    Event* previous = nullptr;
    for (std::int64_t i = 0; i < count; ++i) {
      auto* event = CreateEventOf<SoundEvent>();
      event->InitFromSampleLength(i * 8192, kPiece, take, bench.track);  // a quarter second apart
      event->sourceOffset = i * kPiece;
      event->flags |= event_flags::kSelected;
      scope.Insert(event, previous);
      previous = event;
    }
    scope.Commit();
  }
  for (auto _ : state) {
    MergeEventsAction action(token, *bench.arrangement);
    benchmark::DoNotOptimize(action.MergedEvent());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MergeSoundEvents)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
