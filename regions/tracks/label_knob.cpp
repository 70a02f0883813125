#include "regions/tracks/label_knob.h"

#include <algorithm>

#include "editor/view/timeline_services.h"
#include "gui/knobs/control_image.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"

namespace {

// The label needs this much height below the band's top for a knob.
constexpr int kKnobRoom = 18;
constexpr int kMinKnobSize = 5;
constexpr int kMaxKnobSize = 20;
// The knob's centre from the label's left edge.
constexpr int kKnobOffset = 24;
// The small font's line height when the program gives none.
constexpr int kDefaultSmallTextHeight = 12;

}  // namespace

int LabelKnobBandTop() {
  const auto& height = GetTimelineServices().smallTextHeight;
  return 2 * (height ? height() : kDefaultSmallTextHeight) + 6;
}

std::optional<LabelKnob> LabelKnobOf(const Rect& label, int bandTop) noexcept {
  const int below = label.height - bandTop;
  if (below < kKnobRoom) return std::nullopt;
  const int size = std::min(below / 2 - 4, kMaxKnobSize);
  if (size < kMinKnobSize) return std::nullopt;
  const int radius = ControlImage::kRadiusClasses[static_cast<std::size_t>(ControlImage::SizeClassOf(size))];
  return LabelKnob{{label.x + kKnobOffset, label.y + bandTop + below / 2}, radius};
}

const Parameter* KnobParameter(const Event& event) {
  if (!event.IsParam()) return nullptr;
  const auto* parameter = dynamic_cast<const Parameter*>(static_cast<const ParamEvent&>(event).parameter.Get());
  return parameter != nullptr && parameter->IsStepped() ? parameter : nullptr;
}
