// The Channels pane's pencil on one hour of stereo, 1920 x 400 with ten
// seconds in view: one move of a stroke of 1,000 moves a column apart
// (goal 1 ms per move), and how much of the sound the stroke's undo step
// keeps: the frames it saved against the frames of the 512-frame blocks
// the stroke touched (goal: no more than those).
#include <benchmark/benchmark.h>

#include "actions/samples/edit_waveform_action.h"
#include "bench/regions/hour_of_stereo.h"
#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/widgets/widget_event.h"
#include "model/sequences/undo_history.h"
#include "regions/channels/channel_lane.h"
#include "regions/channels/channels_region.h"
#include "regions/channels/channels_regions.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 400;
constexpr int kMoves = 1000;
constexpr std::int64_t kShown = 10 * hour_bench::kRate;
constexpr std::int64_t kBlockFrames = 512;

struct PencilScene {
  PencilScene() : hour(hour_bench::Hour()) {
    TimelineServices services;
    services.buttonSize = [] { return 21; };
    SetTimelineServices(std::move(services));
    RegisterChannelsRegion();
    profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kChannels)), nullptr, true);
    view.SetSize(kWidth, kHeight);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, hour.sound);
    }
    SignalQueue::DeliverPending();
    const std::int64_t middle = hour_bench::kFrames / 2;
    view.SetTimeRange(middle, middle + kShown);
    view.SetTool(3);
    SignalQueue::DeliverPending();
  }
  ChannelsRegion& Pane() { return dynamic_cast<ChannelsRegion&>(*view.GetRegions().at(0)); }

  hour_bench::HourOfStereo& hour;
  EditorProfile profile;
  EditorView view{false};
};

void BM_ChannelsPencilMove(benchmark::State& state) {
  static PencilScene* scene = new PencilScene();
  ChannelsRegion& pane = scene->Pane();
  const int first = scene->view.FirstColumn() + 2;
  const int row = pane.Lane(0).RectRef().y + 10;
  int moves = kMoves;
  int x = first;
  double saved = 0;
  double touched = 0;
  for (auto _ : state) {
    if (moves == kMoves) {
      state.PauseTiming();
      if (pane.dragMode != 0) {
        // The stroke's undo step against the blocks it touched, then the
        // stroke taken back.
        ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
        Sound& sound = *scene->hour.sound;
        if (const auto* stroke = dynamic_cast<const EditWaveformAction*>(sound.History().LastDone())) {
          const std::int64_t from = scene->view.FromViewTime(token, scene->view.ColumnTime(first)) / kBlockFrames;
          const std::int64_t to = scene->view.FromViewTime(token, scene->view.ColumnTime(x)) / kBlockFrames;
          saved = double(stroke->SavedLength());
          touched = double((to - from + 1) * kBlockFrames);
        }
      }
      if (pane.dragMode != 0) {
        WidgetEvent cancel{kEventRightButton, 0, x, row};
        pane.OnRightDown(cancel);
      }
      SignalQueue::DeliverPending();
      x = first;
      moves = 0;
      WidgetEvent press{kEventLeftButton, 0, x, row};
      pane.OnLeftDown(press);
      state.ResumeTiming();
    }
    ++x;
    ++moves;
    WidgetEvent move{kEventMouseMove, kEventLeftHeld, x, row + (moves * 7) % 60};
    pane.OnMouseMove(move);
  }
  state.counters["saved_frames"] = saved;
  state.counters["touched_block_frames"] = touched;
}
BENCHMARK(BM_ChannelsPencilMove)->Unit(benchmark::kMicrosecond);

}  // namespace
