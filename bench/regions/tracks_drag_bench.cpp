// Dragging 1,000 selected events in the Tracks pane (50 tracks of 20 boxes,
// 1920 x 1080): one pointer move of the drag (goal 2 ms; the moves read the
// model under the shared lock only, so the exclusive hold per move is
// nothing), and the release that moves them all as one step.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/regions/tracks_bench_view.h"
#include "core/signals/signal_queue.h"
#include "editor/view/editor_view.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/sequences/undo_history.h"
#include "model/tracks/track.h"
#include "regions/tracks/tracks_region.h"

namespace {

constexpr std::int64_t kBar = 65536;
constexpr int kTracks = 50;
constexpr int kEventsPerTrack = 20;

struct DragScene {
  DragScene() {
    SetUpTracksBench();
    arrangement = MakeBoxesArrangement(
        kTracks, kEventsPerTrack, 20.0f, 64 * kBar, [](int, int e) { return e * kBar; }, kBar / 2, true);
  }
  void Show() { shown.Show(arrangement, 24 * kBar); }
  TracksRegion& Pane() { return shown.Pane(); }
  // A press in the middle of the first track's first box.
  WidgetEvent Press() {
    const Rect r = Pane().Rows()[0]->zones[0]->rect;
    return {kEventLeftButton, 0, r.x + r.width / 2, r.y + r.height / 2};
  }

  Arrangement* arrangement = nullptr;
  TracksBenchView shown;
};

DragScene& Scene() {
  static DragScene* scene = [] {
    auto* made = new DragScene();
    made->Show();
    return made;
  }();
  return *scene;
}

void BM_DragMoveOf1000SelectedEvents(benchmark::State& state) {
  DragScene& scene = Scene();
  TracksRegion& pane = scene.Pane();
  WidgetEvent press = scene.Press();
  pane.OnLeftDown(press);
  WidgetEvent move{kEventMouseMove, 0, press.x + 40, press.y};
  pane.OnMouseMove(move);
  int step = 0;
  for (auto _ : state) {
    // Back and forth across time and rows, so that every move changes the
    // offsets.
    move.x = press.x + 40 + (step % 2) * 90;
    move.y = press.y + (step % 3) * 21;
    ++step;
    pane.OnMouseMove(move);
  }
  WidgetEvent right{kEventRightButton, 0, move.x, move.y};
  pane.OnRightDown(right);
  SignalQueue::DeliverPending();
}
BENCHMARK(BM_DragMoveOf1000SelectedEvents)->Unit(benchmark::kMicrosecond);

void BM_DragReleaseMoves1000EventsAsOneStep(benchmark::State& state) {
  DragScene& scene = Scene();
  TracksRegion& pane = scene.Pane();
  for (auto _ : state) {
    state.PauseTiming();
    WidgetEvent press = scene.Press();
    pane.OnLeftDown(press);
    WidgetEvent move{kEventMouseMove, 0, press.x + 100, press.y};
    pane.OnMouseMove(move);
    WidgetEvent release{kEventLeftButton, kEventReleased, move.x, move.y};
    state.ResumeTiming();
    pane.OnLeftUp(release);
    state.PauseTiming();
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      scene.arrangement->History().Undo();
    }
    SignalQueue::DeliverPending();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DragReleaseMoves1000EventsAsOneStep)->Unit(benchmark::kMillisecond);

}  // namespace
