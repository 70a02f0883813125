#pragma once
// What the Tracks Region Properties dialog shows and how it stores the
// user's answer: the height limits (the last height kept between them),
// the space between tracks (1..10 pixels), the header's controls and
// meters and nine switches. Each changed setting emits the descriptor's
// changed signal once.

#include <array>

#include "editor/profiles/tracks_region_type.h"

inline constexpr int kTrackSpaceMin = 1;
inline constexpr int kTrackSpaceMax = 10;
inline constexpr std::size_t kTracksSwitchCount = 9;

struct TracksRegionChoice {
  int minHeight = 0;
  int maxHeight = 0;
  int trackSpace = 3;
  int controlType = 0;  // index of the Gain/pan/send list
  int meterMode = 0;    // index of the Audio meters list
  // ShowChain, ShowSourceSelector, ShowInputSelector, MinimumFit,
  // ShowColorBar, ShowEventHeaders, ShowEventNames, ShowFadeCurves,
  // ShowCurvePoints.
  std::array<bool, kTracksSwitchCount> switches{};
};

TracksRegionChoice TracksRegionChoiceOf(const TracksRegionType& region);
// Values outside their ranges are stored as the nearest bound.
void StoreTracksRegionChoice(TracksRegionType& region, const TracksRegionChoice& choice);
