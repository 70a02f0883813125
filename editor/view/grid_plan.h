#pragma once
// The grid lines of a timeline pane, planned apart from the painting: which
// columns get a line and how strong it is. The grid runs on the view's time
// axis, section by section of the time signatures in force.
//
// With snapping on and a note grid, lines follow the grid (doubled until
// they are at least 8 pixels apart, never wider than a bar, each bar
// restarting it); otherwise bars and beats, at least 20 pixels apart.

#include <cstdint>
#include <span>
#include <vector>

class Arrangement;
class TimeAxis;

inline constexpr int kSnapGridMinPixels = 8;
inline constexpr int kBeatGridMinPixels = 20;
inline constexpr std::uint8_t kBarLineAlpha = 160;
inline constexpr std::uint8_t kBeatLineAlpha = 80;
inline constexpr std::uint8_t kSubBeatLineAlpha = 32;

// The spacing in ticks of lines at least minPixels apart when the visible
// length spans width columns, in a signature of numerator / denominator:
// whole multiples of bars (a power of two of them) when a bar is narrower
// than that and fits the visible length, else beats doubled or halved.
std::int64_t GridSpacing(std::int64_t visibleLength, int width, int numerator, int denominator, int minPixels);

// One time-signature section: bar lines from its start (a bar line) up to
// the next change.
struct GridSection {
  std::int64_t start = 0;
  std::int64_t end = 0;
  int numerator = 4;
  int denominator = 4;
  std::int64_t barLength = 65536;
};

// The sections that meet [from, to): the arrangement's signatures, or 4/4
// from 0 without an arrangement.
void CollectGridSections(const Arrangement* arrangement, std::int64_t from, std::int64_t to,
                         std::vector<GridSection>& sections);

struct GridLine {
  int column = 0;
  std::uint8_t alpha = 0;
  friend bool operator==(const GridLine&, const GridLine&) = default;
};

struct GridRequest {
  // The view's time axis: the visible range over the time area's columns.
  const TimeAxis* axis = nullptr;
  // The visible length in the edited object's time, which the spacing uses.
  std::int64_t objectLength = 0;
  // The snap grid: snapping on and a grid code other than bar (0).
  bool snapGrid = false;
  int gridCode = 0;
  // Lines are planned for columns clipLeft .. clipRight - 1.
  int clipLeft = 0;
  int clipRight = 0;
};

// Replaces lines with the lines of the request, left to right.
void PlanGridLines(const GridRequest& request, std::span<const GridSection> sections, std::vector<GridLine>& lines);
