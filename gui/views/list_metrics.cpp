#include "gui/views/list_metrics.h"

namespace {
// GUI thread only.
ListMetrics published;
}  // namespace

const ListMetrics& ProgramListMetrics() noexcept { return published; }

void PublishListMetrics(const ListMetrics& metrics) noexcept { published = metrics; }
