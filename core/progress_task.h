#pragma once
// The progress record of one long operation. The Progress dialog shows its
// text followed by "..." while it is open; without the dialog the record
// only keeps its state.

#include <cstdint>
#include <string>
#include <vector>

struct ProgressTask {
  struct Range {
    double offset;
    double scale;
  };

  explicit ProgressTask(std::wstring initialText = {}, std::uint32_t startTime = 0)
      : text(std::move(initialText)), startTime(startTime) {}

  void SetText(std::wstring newText) { text = std::move(newText); }
  // Reports the progress of the current operation, 0..1.
  void SetProgress(double fraction) {
    const Range& r = ranges.back();
    progress = r.offset + r.scale * (fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction));
  }

  std::wstring text;
  std::uint32_t startTime;
  std::vector<Range> ranges{Range{0.0, 1.0}};
  double progress = 0.0;
};
