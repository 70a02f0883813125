// The Curve pane's pen on a curve of 10,000 points, 1920 x 400 with 16 of
// its beats in view: one stroke step, a pointer move of one column to the
// right through the pane (goal 1 ms). Each stroke runs across the view and
// is then taken back with a right press, outside the timing.
#include <benchmark/benchmark.h>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/curve/curve_region.h"
#include "regions/curve/curve_regions.h"

namespace {

constexpr std::int64_t kBeat = 16384;
constexpr int kPoints = 10000;
constexpr int kWidth = 1920;
constexpr int kHeight = 400;
constexpr int kLeftPane = 100;

// An arrangement with one parameter track that plays one long curve, and the view that edits it.
// The constructor builds the model under an exclusive lock; Show must follow before the pane is
// used.
struct Scene {
  Scene() {
    TimelineServices services;
    services.buttonSize = [] { return 21; };
    SetTimelineServices(std::move(services));
    RegisterCurveRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement = new Arrangement(token);
    // Points lie an eighth of a beat apart: 10,000 of them span 1,250 beats, and the 16 beats in
    // view hold about 128.
    const std::int64_t length = std::int64_t{kPoints} * kBeat / 8;
    arrangement->SetEndPosition(token, length);
    curve = new Sequence(token);
    curve->SetKind(SequenceKind::Curve);
    curve->AttachChild(token, *arrangement, nullptr);
    curve->SetEndPosition(token, length);
    {
      EventEditScope scope(token, *curve);
      scope.Begin();
      Event* hint = nullptr;
      for (int i = 0; i < kPoints; ++i) {
        auto* point = CreateEventOf<PointEvent>();
        point->position = std::int64_t{i} * kBeat / 8;
        // A sawtooth of 64 steps, from 0 up to 63 x 0x2000000 = 0x7E000000, which stays within 32
        // bits.
        point->value = static_cast<std::uint32_t>(i % 64) * 0x2000000u;
        point->flags = 1;
        scope.Insert(point, hint);
        // Positions only rise, so the point just inserted is the neighbour of the next one.
        hint = point;
      }
      scope.Commit();
    }
    auto* parameter = new Parameter();
    parameter->AttachChild(token, *arrangement, nullptr);
    parameter->SetKind(token, parameter_kind::kLevel);
    track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    track->SetParameterTrack(token, true);
    track->SetParameter(token, parameter);
    arrangement->RebuildTrackStructure(token);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    play = CreateEventOf<SourceEvent>();
    // The event spans the whole curve and ties it to the track; Show names it as the object being
    // edited.
    play->Set(0, length, 0, 1.0, curve, track);
    scope.Insert(play, nullptr);
    scope.Commit();
  }
  void Show() {
    profile.lastLeftPaneWidth = kLeftPane;
    profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kCurve)), nullptr, true);
    view.SetSize(kWidth, kHeight);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      view.SetObject(token, arrangement);
      view.SetEditedObject(token, arrangement, play);
    }
    SignalQueue::DeliverPending();
    const std::int64_t middle = arrangement->GetEndPosition() / 2;
    view.SetTimeRange(middle, middle + 16 * kBeat);
    // Without snapping, a move of one column isn't rounded to a grid.
    view.SetSnapEnabled(false);
    view.SetTool(3);
    SignalQueue::DeliverPending();
    Pane().Rebuild();
  }
  // Throws if the view has no region or the first one is of another type.
  CurveRegion& Pane() { return dynamic_cast<CurveRegion&>(*view.GetRegions().at(0)); }

  Arrangement* arrangement = nullptr;
  Sequence* curve = nullptr;
  Track* track = nullptr;
  SourceEvent* play = nullptr;
  EditorProfile profile;
  EditorView view{false};
};

void BM_CurveStrokeStep(benchmark::State& state) {
  // Built once and kept, as the library may call this function several times with growing
  // iteration counts.
  static Scene* scene = [] {
    auto* made = new Scene();
    made->Show();
    return made;
  }();
  CurveRegion& pane = scene->Pane();
  const int first = scene->view.FirstColumn() + 1;
  const int last = first + scene->view.TimeAreaWidth() - 3;
  // Starting at the end makes the first iteration open a stroke, after taking back one that an
  // earlier call left unfinished.
  int x = last;
  int row = 0;
  for (auto _ : state) {
    if (x >= last) {
      state.PauseTiming();
      if (pane.dragMode != 0) {
        WidgetEvent cancel{kEventRightButton, 0, x, row};
        pane.OnRightDown(cancel);
      }
      SignalQueue::DeliverPending();
      x = first;
      WidgetEvent press{kEventLeftButton, 0, x, kHeight / 2};
      pane.OnLeftDown(press);
      state.ResumeTiming();
    }
    ++x;
    // The pen drops seven rows a column and wraps at the bottom: column 57 gives row 399, column
    // 58 row 6.
    row = (x * 7) % kHeight;
    WidgetEvent move{kEventMouseMove, kEventLeftHeld, x, row};
    pane.OnMouseMove(move);
  }
  // Read while the last stroke is still in place, so the count can differ from 10,000.
  state.counters["points"] = static_cast<double>(scene->curve->GetEventCount());
}
BENCHMARK(BM_CurveStrokeStep)->Unit(benchmark::kMicrosecond);

}  // namespace
