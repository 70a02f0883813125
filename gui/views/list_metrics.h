#pragma once
// The sizes of the program's lists, which follow its appearance: the row
// height (also the width of one tree level and of an icon cell) and the
// margin. The application publishes them whenever its metrics change and
// then sends the metrics-changed event to every window, so that shown
// views lay themselves out again; until the first publication the
// toolkit's own sizes hold.

#include <cstdint>

struct ListMetrics {
  std::int32_t rowHeight = 16;
  std::int32_t margin = 5;

  bool operator==(const ListMetrics&) const = default;
};

const ListMetrics& ProgramListMetrics() noexcept;
void PublishListMetrics(const ListMetrics& metrics) noexcept;
