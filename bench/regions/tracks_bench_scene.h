#pragma once
// A Tracks pane on an arrangement of 500 tracks and 20,000 events (forty
// half-bar Seq boxes a track), 1920 wide and 1080 high, twenty bars in
// view: the scene of the pane's zone and paint benchmarks.
#include "bench/regions/tracks_bench_view.h"

namespace tracks_bench {

inline constexpr std::int64_t kBar = 65536;
inline constexpr int kTracks = 500;
inline constexpr int kEvents = 20000;
inline constexpr int kEventsPerTrack = kEvents / kTracks;

struct Scene {
  Scene() {
    SetUpTracksBench();
    arrangement = MakeBoxesArrangement(
        kTracks, kEventsPerTrack, 40.0f, (kEventsPerTrack + 1) * kBar,
        [](int t, int e) { return e * kBar + (t % 4) * kBar / 8; }, kBar / 2, false);
  }
  void Show() { shown.Show(arrangement, 20 * kBar); }
  TracksRegion& Pane() { return shown.Pane(); }

  Arrangement* arrangement = nullptr;
  TracksBenchView shown;
};

}  // namespace tracks_bench
