/*
 * Measures one meter refresh of a mixer panel by feeding synthetic audio to a level meter per
 * track and letting the panel read those meters through a callback. The setup builds the tracks,
 * gives each an output layout and a meter with the same channel count, and then lays out the
 * strips. In each iteration the meters are refilled with the clock paused, and only the refresh is
 * timed. The exclusive lock is taken first and held to the end, so setup, refreshes and teardown
 * all run under it.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "core/project_lock.h"
#include "engine/meters/level_meter.h"
#include "engine/meters/meter_reader.h"
#include "engine/streams/audio_block.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/channel_layout.h"
#include "model/tracks/track.h"
#include "regions/mixer/mixer_strip_panel.h"

namespace {

// One level meter per track, read as the engine's meter read reads them.
struct BenchMeters {
  std::vector<const Track*> tracks;
  // Indexed by the track's GetIndex(), not by creation order. A slot whose index belongs to no
  // metered track stays null.
  std::vector<std::unique_ptr<LevelMeter>> meters;

  // Static, with the object passed as `self`, so that it can serve as the plain function pointer
  // in MixerMeterSource.
  static bool Read(void* self, LockToken&, const Track& track, std::int32_t channel, ChannelMeterReading& reading) {
    auto& m = *static_cast<BenchMeters*>(self);
    // The cast to an unsigned type lets one comparison catch both ends: an index of -1 becomes a
    // huge number and fails the check below, which clears the reading.
    const std::size_t index = static_cast<std::size_t>(track.GetIndex());
    if (index >= m.meters.size()) {
      reading = {};
      return false;
    }
    return MeterReader::ReadChannel(m.meters[index].get(), channel, reading);
  }
};

// A block of `channels` channels of a sine whose peak the step sets.
void Feed(LevelMeter& meter, std::int32_t channels, float peak, std::vector<float>& samples) {
  constexpr std::int32_t kFrames = 128;
  // The channels lie one after another, not interleaved: with 2 channels there are 256 floats and
  // channel 1 starts at float 128. The vector is reused between calls and must outlive Measure,
  // since the block only points into it.
  samples.assign(std::size_t(channels * kFrames), 0.0f);
  for (std::int32_t c = 0; c < channels; ++c)
    for (std::int32_t i = 0; i < kFrames; ++i)
      samples[std::size_t(c * kFrames + i)] = peak * std::sin(0.1f * float(i + c));
  AudioBlock block;
  block.position = 0;
  block.silent = 0;
  block.frames = kFrames;
  block.data = reinterpret_cast<std::uint8_t*>(samples.data());
  block.channels = channels;
  block.format = kFloat32;
  block.bytesPerSample = 4;
  // The stride is in bytes: 4 * 128 = 512 from the start of one channel to the next.
  block.channelStride = 4 * kFrames;
  meter.Measure(block);
}

}  // namespace

// One heartbeat of a panel of 256 strips of 2 to 8 channels whose meters
// all moved since the last one (the goal: at most 1 ms, and the counter
// `allocations` 0).
static void BM_MixerRefreshMetersOf256Strips(benchmark::State& state) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  std::unique_ptr<Arrangement> arrangement(new Arrangement(token));
  constexpr int kTracks = 256;
  constexpr std::array<ChannelLayout, 4> kLayouts = {channel_layout::kStereo, 0x400000F, 0x600003F, 0x80000FF};
  for (int i = 0; i < kTracks; ++i) {
    auto* track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    track->SetFaderControls(token, true, true, 0, -4800, 0);
    track->SetMeters(token, true, true);
  }
  arrangement->RebuildTrackStructure(token);
  BenchMeters meters;
  int i = 0;
  for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t), ++i) {
    // The four layouts are dealt out in turn, so strips 0, 4, 8 and so on share the first one.
    const ChannelLayout layout = kLayouts[std::size_t(i) % kLayouts.size()];
    t->MutableDerived().outputLayout = layout;
    // Grows the list to reach this index and never shrinks it. With 3 slots and index 5 it becomes
    // 6 long, the new slots null until filled.
    meters.meters.resize(std::max<std::size_t>(meters.meters.size(), std::size_t(t->GetIndex()) + 1));
    auto meter = std::make_unique<LevelMeter>(kMeterPeak);
    meter->Configure(channel_layout::ChannelCount(layout), 44100, 128);
    meters.meters[std::size_t(t->GetIndex())] = std::move(meter);
  }
  MixerStripPanel panel;
  panel.SetArrangement(arrangement.get());
  panel.LayoutStrips(token, 600, 130, {});
  const MixerMeterSource source{&BenchMeters::Read, &meters};
  // Taken after the layout, which sets the panel's size, so that the area covers every strip.
  const Rect all{0, 0, panel.RectRef().width, panel.RectRef().height};
  std::vector<float> samples;
  std::int64_t allocations = 0;
  std::int64_t bars = 0;
  float peak = 0.1f;
  for (auto _ : state) {
    state.PauseTiming();
    // The peak differs from the previous tick's: it climbs by 0.05 and drops back to 0.1 once it
    // has passed 0.9. The first iteration uses 0.15.
    peak = peak > 0.9f ? 0.1f : peak + 0.05f;
    for (const auto& meter : meters.meters) {
      if (!meter) continue;
      meter->Configure(meter->ChannelCount(), 44100, 128);  // a fresh peak each tick
      Feed(*meter, meter->ChannelCount(), peak, samples);
    }
    state.ResumeTiming();
    // Counted around the refresh alone, so allocations made while feeding the meters don't show up
    // in the counter.
    const std::int64_t before = AllocationCount();
    bars += panel.RefreshMeters(token, source, all);
    allocations += AllocationCount() - before;
  }
  state.counters["strips"] = double(panel.StripCount());
  state.counters["bars_per_tick"] = double(bars) / double(state.iterations());
  state.counters["allocations"] = double(allocations);
  // The panel lets go of the arrangement and is laid out once more while the lock is held and the
  // tracks still exist.
  panel.SetArrangement(nullptr);
  panel.LayoutStrips(token, 600, 130, {});
}
BENCHMARK(BM_MixerRefreshMetersOf256Strips)->Unit(benchmark::kMicrosecond);
