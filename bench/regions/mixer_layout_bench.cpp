#include <benchmark/benchmark.h>

#include <memory>

#include "core/project_lock.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/channel_layout.h"
#include "model/tracks/track.h"
#include "regions/mixer/mixer_strip_panel.h"

// The layout of a mixer panel of 256 tracks: groups of seven audio tracks,
// every other one at the end of a one-effect chain, all with gain, pan and
// meters, each strip with its rack (the goal: at most 5 ms). The counters
// say how many strips the repeated layouts made and deleted (the goal: none).
static void BM_MixerLayoutOf256Tracks(benchmark::State& state) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  std::unique_ptr<Arrangement> arrangement(new Arrangement(token));
  constexpr int kTracks = 256;
  for (int i = 0; i < kTracks; ++i) {
    auto* track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    const int place = i % 8;
    track->SetLevel(token, place == 0 ? 0 : place % 2 == 0 ? 2 : 1);
    if (place == 0) track->SetGroupTrack(token, true);
    track->SetFaderControls(token, true, true, 0, -4800, 0);
    track->SetMeters(token, true, false);
  }
  arrangement->RebuildTrackStructure(token);
  for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
    t->MutableDerived().outputLayout = channel_layout::kStereo;
  EditorView view(false);
  MixerStripPanel panel;
  panel.SetView(&view);
  panel.SetArrangement(arrangement.get());
  panel.SetSettings(MixerSettings{});
  panel.LayoutStrips(token, 600, 130, {});
  const std::size_t made = panel.StripsMade();
  const std::size_t deleted = panel.StripsDeleted();
  for (auto _ : state) {
    panel.LayoutStrips(token, 600, 130, {});
    benchmark::DoNotOptimize(panel.RectRef().width);
  }
  state.counters["strips"] = double(panel.StripCount());
  state.counters["made_again"] = double(panel.StripsMade() - made);
  state.counters["deleted_again"] = double(panel.StripsDeleted() - deleted);
  panel.SetArrangement(nullptr);
  panel.LayoutStrips(token, 600, 130, {});
}
BENCHMARK(BM_MixerLayoutOf256Tracks)->Unit(benchmark::kMillisecond);
