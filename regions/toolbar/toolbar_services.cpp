/*
 * Keeps one program-wide ToolbarServices and derives the toolbar's metrics from it and the
 * timeline services. The callbacks are asked on every call and nothing is cached here; an empty
 * one gives the default.
 */
#include "regions/toolbar/toolbar_services.h"

#include "editor/view/timeline_services.h"

namespace {

constexpr std::int32_t kDefaultButtonSize = 21;
constexpr std::int32_t kDefaultRoundness = 20;
constexpr std::int32_t kDefaultTextHeight = 16;

ToolbarServices& Services() {
  static ToolbarServices services;
  return services;
}

}  // namespace

// Replaces the whole set: a member left empty in the argument loses its earlier callback.
void SetToolbarServices(ToolbarServices services) { Services() = std::move(services); }
const ToolbarServices& GetToolbarServices() noexcept { return Services(); }

std::int32_t ToolbarButtonSize() {
  const TimelineServices& timeline = GetTimelineServices();
  return timeline.buttonSize ? timeline.buttonSize() : kDefaultButtonSize;
}

// Integer division rounds down: the default size 21 gives 105 / 18 = 5, and so a least height of
// 31.
std::int32_t ToolbarSpacingUnit() { return ToolbarButtonSize() * 5 / 18; }
std::int32_t MinToolbarHeight() { return ToolbarButtonSize() + 2 * ToolbarSpacingUnit(); }

std::int32_t ToolbarRoundness() {
  return Services().buttonRoundness ? Services().buttonRoundness() : kDefaultRoundness;
}

std::int32_t ToolbarTextWidth(std::wstring_view text) {
  return Services().textWidth ? Services().textWidth(text) : 0;
}

std::int32_t ToolbarTextHeight() {
  return Services().textHeight ? Services().textHeight() : kDefaultTextHeight;
}
