#include "editor/view/pane_title_bar.h"

#include "editor/view/timeline_services.h"

namespace {

constexpr std::int32_t kDefaultButtonSize = 21;
constexpr int kDarkest = 24;

std::int32_t ButtonSize() {
  const TimelineServices& services = GetTimelineServices();
  return services.buttonSize ? services.buttonSize() : kDefaultButtonSize;
}

}  // namespace

std::int32_t PaneTitleBarHeight() { return 16 * ButtonSize() / kDefaultButtonSize; }

std::int32_t PaneTitleIndent() { return 5 * ButtonSize() / 18; }

int TitleBarRowDarkening(int row, int height) {
  // Two rows leave no room for the gradient (and its step would divide by
  // zero): such a bar is flat.
  if (height <= 2) return 0;
  if (row >= height - 1) return kDarkest;
  return kDarkest - row * kDarkest / (height - 2);
}
