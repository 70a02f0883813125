#pragma once
// Where the lanes of a Channels pane go: as many lanes as channels while
// each gets its 11 rows and the 3-row gaps fit, the spare rows shared out
// by the lanes' weights (the last lane taking what is left), and the
// division count of a lane's percent scale.

#include <cstdint>
#include <span>
#include <vector>

#include "gui/geometry/rect.h"

inline constexpr int kLaneMinHeight = 11;
inline constexpr int kLaneGap = 3;
inline constexpr int kLaneWeightDefault = 1000;
inline constexpr int kLaneWeightMin = 1000;
inline constexpr int kLaneWeightMax = 1000000;

struct LaneSpan {
  int y = 0;
  int height = 0;
  friend bool operator==(const LaneSpan&, const LaneSpan&) = default;
};

int LaneCount(int channels, int regionHeight) noexcept;
// One span per weight, from the top.
std::vector<LaneSpan> LayOutLanes(std::span<const int> weights, int regionHeight);

// A lane weight times 2^(-dy/20), kept within the weight limits.
int DraggedLaneWeight(int weightAtPress, int dy) noexcept;

// The row of a value on a lane's percent scale: the waveform's mapping
// without its clamping, so values beyond the shown range lie beyond the
// lane.
std::int64_t PercentScaleRow(std::int64_t value, std::int64_t top, std::int64_t bottom, int laneHeight) noexcept;
// The division count of the percent scale: the first of 2, 4, 8, 10, 20, 40,
// 100, 200 whose first two divisions lie within 16-bit rows and less than
// 50 x scale rows apart; 200 when none does.
int PercentDivisions(std::int64_t top, std::int64_t bottom, int laneHeight, double displayScale) noexcept;
// The value of division k of l, and its label (percent of full scale).
std::int64_t PercentDivisionValue(int k, int divisions) noexcept;
int PercentLabel(std::int64_t value) noexcept;

// A lane's speaker diagram: an 18x16 box right of the label when the left
// pane is wider than the label, its margins and 48 pixels, else below the
// label; the 6x6 dot marks the speaker's place (front left, centre and
// right on the top row, the sides in the middle, the back on the bottom).
// The dot is empty for a speaker without a place (the bass channel, the
// top speakers).
struct SpeakerDiagram {
  Rect box;
  Rect dot;
};
inline constexpr int kSpeakerDiagramWidth = 18;
inline constexpr int kSpeakerDiagramHeight = 16;
SpeakerDiagram PlaceSpeakerDiagram(int leftPaneWidth, int laneHeight, int labelWidth, int buttonSize, int margin,
                                   std::uint32_t speaker) noexcept;
