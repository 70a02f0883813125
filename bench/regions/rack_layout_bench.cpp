#include <benchmark/benchmark.h>

#include <memory>

#include "core/project_lock.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "regions/rack/rack_view.h"

// The layout of a rack of 64 rows, a chain of 63 effect tracks down to its
// source, each with gain and pan, in the inspector's options (the goal: at
// most 2 ms).
static void BM_RackLayoutOf64Rows(benchmark::State& state) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  std::unique_ptr<Arrangement> arrangement(new Arrangement(token));
  Track* last = nullptr;
  for (int level = 0; level < RackView::kMaxRows; ++level) {
    last = new Track(token);
    arrangement->AddTrack(token, last, nullptr);
    last->SetLevel(token, level);
    last->SetFaderControls(token, true, true, 0, -4800, 0);
  }
  arrangement->RebuildTrackStructure(token);
  EditorView view(false);
  RackView rack;
  rack.SetView(&view);
  RackOptions& o = rack.Options();
  o.inspectorLayout = o.showHeaders = o.showSelectColumn = o.showNewEffectButtons = o.showBypassButtons = true;
  o.ownFader = true;
  rack.BindTracks(token, &arrangement->MasterTrack(), last);
  rack.Layout(token, 260);
  int width = 260;
  for (auto _ : state) {
    width = width == 260 ? 261 : 260;  // a new width moves every part
    rack.Layout(token, width);
    benchmark::DoNotOptimize(rack.ContentHeight());
  }
  rack.SetRowCount(0);
}
BENCHMARK(BM_RackLayoutOf64Rows)->Unit(benchmark::kMicrosecond);
