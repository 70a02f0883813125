/*
 * The geometry of the Channels pane, computed from plain numbers without touching widgets or the
 * model. LaneCount tells how many lanes fit, and LayOutLanes shares the height among that many
 * weights, which dragging changes exponentially. The percent scale picks a division count, turns
 * each division into a sample value and maps it to a row; positions are 64-bit throughout, since
 * values outside the shown range may land far from the lane.
 */
#include "regions/channels/channel_lane_layout.h"

#include <algorithm>
#include <cmath>

#include "gui/waveform/waveform_painter.h"

namespace {

constexpr std::int64_t kFullSize = std::int64_t(1) << 32;

// A 64-bit value taken as a 32-bit signed one.
std::int64_t AsInt32(std::int64_t value) noexcept { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

}  // namespace

int LaneCount(int channels, int regionHeight) noexcept {
  if (channels <= 0 || regionHeight < kLaneMinHeight) return 0;
  // Because n lanes have only n - 1 gaps, one gap is added before dividing: height 39 gives 42 /
  // 14 = 3 lanes, height 38 gives 2.
  return std::min(channels, (regionHeight + kLaneGap) / (kLaneMinHeight + kLaneGap));
}

std::vector<LaneSpan> LayOutLanes(std::span<const int> weights, int regionHeight) {
  std::vector<LaneSpan> spans;
  const int n = static_cast<int>(weights.size());
  if (n == 0) return spans;
  std::int64_t spare = std::max(regionHeight - kLaneMinHeight * n - kLaneGap * (n - 1), 0);
  std::int64_t total = 0;
  for (int w : weights) total += w;
  int y = 0;
  for (int i = 0; i < n; ++i) {
    // Each share is taken from what is still left, so rounding never loses a row. Weights 1000 and
    // 3000 in 125 rows leave 100 spare: the first lane gets 25 (height 36), the last the other 75
    // (height 86, from row 39).
    const std::int64_t extra = i + 1 == n || total <= 0 ? spare : spare * weights[std::size_t(i)] / total;
    const int height = kLaneMinHeight + static_cast<int>(extra);
    spans.push_back({y, height});
    spare -= extra;
    total -= weights[std::size_t(i)];
    y += height + kLaneGap;
  }
  return spans;
}

int DraggedLaneWeight(int weightAtPress, int dy) noexcept {
  const double weight = double(weightAtPress) * std::exp2(-double(dy) / 20);
  // Clamping happens while the value is still a double, so a long drag cannot overflow the int.
  // Dragging up 20 rows (dy -20) turns 1000 into 2000.
  return static_cast<int>(std::clamp(weight, double(kLaneWeightMin), double(kLaneWeightMax)));
}

std::int64_t PercentScaleRow(std::int64_t value, std::int64_t top, std::int64_t bottom, int laneHeight) noexcept {
  // Both ends belong to the range, hence the 1.
  const std::int64_t size = top - bottom + 1;
  // Inside the range exactly the waveform's rows.
  if (size == kFullSize || (value <= top && value >= bottom)) return WaveRowOfValue(value, top, bottom, laneHeight);
  const std::int64_t h = laneHeight;
  const std::int64_t distance = top - value;  // within 2^33: no overflow times a lane's height
  // With fewer values than rows, the first and last value sit on the first and last row: 5 values
  // over 101 rows lie 25 rows apart, so the value just above the top maps to row -25.
  const std::int64_t scaled = size < h ? distance * (h - 1) : distance * h;
  const std::int64_t divisor = size < h ? std::max<std::int64_t>(size - 1, 1) : size;
  // Floor division, so rows above the lane count down from -1.
  return scaled >= 0 ? scaled / divisor : -((-scaled + divisor - 1) / divisor);
}

int PercentDivisions(std::int64_t top, std::int64_t bottom, int laneHeight, double displayScale) noexcept {
  for (int l : {2, 4, 8, 10, 20, 40, 100, 200}) {
    const std::int64_t first = PercentScaleRow(AsInt32(kFullSize / l), top, bottom, laneHeight);
    const std::int64_t second = PercentScaleRow(AsInt32(2 * kFullSize / l), top, bottom, laneHeight);
    const auto inRows = [](std::int64_t y) { return y >= -32768 && y <= 32767; };
    if (inRows(first) && inRows(second) && double(std::llabs(second - first)) < 50 * displayScale) return l;
  }
  return 200;
}

std::int64_t PercentDivisionValue(int k, int divisions) noexcept {
  // Division 0 is negative full scale and the middle division is 0; with 8 divisions, k = 1 gives
  // -1610612736.
  return k * kFullSize / divisions - (kFullSize / 2);
}

// The factor is 201 rather than 200 because division values are truncated: k = 9 of 10 is
// 1717986918, which 200 would turn into 79, while 201 gives 80. Full scale still reads 100.
int PercentLabel(std::int64_t value) noexcept { return static_cast<int>(std::llabs(value) * 201 / kFullSize); }

SpeakerDiagram PlaceSpeakerDiagram(int leftPaneWidth, int laneHeight, int labelWidth, int buttonSize, int margin,
                                   std::uint32_t speaker) noexcept {
  SpeakerDiagram diagram;
  // Label width 30 and margin 4 need a pane wider than 86, and the box then starts at column 38.
  if (leftPaneWidth > 2 * margin + labelWidth + 48)
    diagram.box = {2 * margin + labelWidth, (laneHeight - kSpeakerDiagramHeight) / 2, kSpeakerDiagramWidth,
                   kSpeakerDiagramHeight};
  else
    diagram.box = {margin + (labelWidth - kSpeakerDiagramWidth) / 2, margin + (laneHeight - buttonSize) / 2 + buttonSize,
                   kSpeakerDiagramWidth, kSpeakerDiagramHeight};
  // The dot's corner in the box by speaker bit: FL, FR, FC, LFE, BL, BR,
  // FLC, FRC, BC, SL, SR.
  struct Place {
    std::uint32_t speaker;
    int x, y;
  };
  // Offsets 12 and 10 are the box size less the 6-pixel dot, so those dots touch the right and
  // bottom edges.
  static constexpr Place kPlaces[] = {{1u << 0, 0, 0},  {1u << 1, 12, 0}, {1u << 2, 6, 0},  {1u << 4, 0, 10},
                                      {1u << 5, 12, 10}, {1u << 6, 3, 0},  {1u << 7, 9, 0},  {1u << 8, 6, 10},
                                      {1u << 9, 0, 5},   {1u << 10, 12, 5}};
  for (const Place& place : kPlaces)
    if (place.speaker == speaker) diagram.dot = {diagram.box.x + place.x, diagram.box.y + place.y, 6, 6};
  return diagram;
}
