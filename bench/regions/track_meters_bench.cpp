/*
 * Times only the strips' refresh: setup builds the tracks, then a meter and a laid-out strip for
 * each, joined by index. In each pass the meters measure the same constant block with the timer
 * paused, then each strip fetches its readings through a lookup from track to meter.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/project_lock.h"
#include "engine/meters/level_meter.h"
#include "engine/meters/meter_reader.h"
#include "engine/streams/audio_block.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "regions/tracks/track_control_strip.h"

namespace {

constexpr int kStrips = 100;
constexpr std::uint32_t kStereo = 0x2000003;

}  // namespace

// One meter tick of 100 header strips in view, each reading both channels
// of a peak and RMS meter that just measured a block (the goal: at most
// 1 ms per 25 ms tick).
static void BM_MeterTickOf100Strips(benchmark::State& state) {
  // Held for the whole run, since setup and each refresh need the token. Declared first, it is
  // released last, after the strips, meters and arrangement are destroyed.
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  std::unique_ptr<Arrangement> arrangement(new Arrangement(token));
  std::vector<Track*> tracks;
  for (int i = 0; i < kStrips; ++i) {
    auto* track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    track->SetMeters(token, true, true);
    tracks.push_back(track);
  }
  arrangement->RebuildTrackStructure(token);
  std::vector<std::unique_ptr<LevelMeter>> meters;
  std::vector<std::unique_ptr<TrackControlStrip>> strips;
  std::vector<float> samples(2 * 256, 0.5f);
  AudioBlock block{};
  block.frames = 256;
  // The block only points into `samples`, which must outlive the measuring.
  block.data = reinterpret_cast<std::uint8_t*>(samples.data());
  block.channels = 2;
  block.silent = 0;
  block.format = kFloat32;
  block.bytesPerSample = 4;
  // One channel's size in bytes, 4 * 256 = 1024, so the second channel starts at float 256 of the
  // 512.
  block.channelStride = 4 * 256;
  for (int i = 0; i < kStrips; ++i) {
    tracks[std::size_t(i)]->MutableDerived().outputLayout = kStereo;
    meters.push_back(std::make_unique<LevelMeter>(kMeterPeakAndRms));
    meters.back()->Configure(2, 44100, 256);
    auto strip = std::make_unique<TrackControlStrip>();
    strip->SetSize(300, 60);
    strip->SetTrack(tracks[std::size_t(i)]);
    strip->Layout(token, {21, 2, 300, 0});
    strips.push_back(std::move(strip));
  }
  // Holds plain pointers; `meters` keeps ownership. `at` in the lookup throws for a track without
  // an entry.
  std::unordered_map<const Track*, const LevelMeter*> meterOf;
  for (int i = 0; i < kStrips; ++i) meterOf[tracks[std::size_t(i)]] = meters[std::size_t(i)].get();
  const TrackMeterLookup lookup = [&](LockToken&, const Track& track, std::int32_t channel,
                                      ChannelMeterReading& reading) {
    return MeterReader::ReadChannel(meterOf.at(&track), channel, reading);
  };
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& meter : meters) meter->Measure(block);
    state.ResumeTiming();
    for (auto& strip : strips) strip->RefreshMeter(token, lookup, {});
  }
}
BENCHMARK(BM_MeterTickOf100Strips)->Unit(benchmark::kMicrosecond);
