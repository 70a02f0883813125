#pragma once
// Find Matching Scale: the pitch classes of the selected notes of an
// object, the three scales (at their roots) that hold most of them, the
// report of the result, and the chosen scale written into the tempo event
// that governs the notes in the outer object.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/project_lock.h"

class Sequence;

struct ScaleMatch {
  int score = 0;
  int scale = 0;
  std::uint8_t root = 0;
};

struct ScaleAnalysis {
  std::array<int, 12> histogram{};
  int total = 0;
  int distinct = 0;
  std::int64_t firstPosition = 0;
  std::array<ScaleMatch, 3> ranking{};
  int matches = 0;
};

// The analysis of the selected notes (the caller holds the lock); none
// analysed without an object.
ScaleAnalysis AnalyseScale(const Sequence* object);

// The report's text and buttons; scale buttons only with an outer object.
struct ScaleReportButton {
  int id;
  std::wstring label;
};
struct ScaleReport {
  std::wstring caption;
  std::wstring text;
  std::vector<ScaleReportButton> buttons;
  int defaultId = 0;
  bool information = false;  // the information icon (no match)
};
inline constexpr int kFirstScaleButton = 16390;
inline constexpr int kCustomScaleButton = 16393;
ScaleReport MakeScaleReport(const ScaleAnalysis& analysis, bool outerObject);

// Writes the scale of the chosen button into the tempo event governing
// position (outer time) of the outer object, as one undo step; nothing for
// any other answer.
void ApplyScaleChoice(LockToken& token, Sequence& outer, std::int64_t position, const ScaleAnalysis& analysis,
                      int choice);
