/*
 * Keeps the geometry of a dialog's knobs and the state of at most one drag. Callers name a knob by
 * its field, while dragged_ is an index into knobs_, with -1 for no drag. A press goes from
 * FieldAt to BeginDrag, moves ask DragValue, and EndDrag or CancelDrag finishes.
 */
#include "dialogs/edit/adjust_knobs.h"

#include <algorithm>

#include "gui/controls/theme_palette.h"

namespace {

// The knobs' face: the theme's entry for the first system colour.
constexpr int kKnobPaletteEntry = ThemePalette::kFirstSystemColor;

}  // namespace

// A range of 1..100 gives 1, -20..-1 gives -1, and -50..50 or 0..100 gives 0.
std::int32_t AdjustKnobs::OriginOf(std::int32_t minimum, std::int32_t maximum) {
  if (minimum >= 1) return minimum;
  if (maximum < 0) return maximum;
  return 0;
}

std::int32_t AdjustKnobs::RadiusFor(const Rect& placeholder) {
  return ControlImage::kRadiusClasses[static_cast<std::size_t>(ControlImage::SizeClassOf(placeholder.height / 2))];
}

void AdjustKnobs::Add(int field, const AdjustKnobRange& range, const Rect& placeholder) {
  ControlImage image;
  image.minimum = range.minimum;
  image.maximum = range.maximum;
  // Counts both ends: 0..100 has 101 positions.
  image.range = range.maximum - range.minimum + 1;
  image.origin = OriginOf(range.minimum, range.maximum);
  image.step = range.step;
  image.color = ThemeColorRef(kKnobPaletteEntry);
  // Odd sizes round up: x 10 with width 25 puts the centre at 23.
  const Point centre{placeholder.x + (placeholder.width + 1) / 2, placeholder.y + (placeholder.height + 1) / 2};
  image.SetSize(centre, RadiusFor(placeholder));
  knobs_.push_back({field, image});
}

std::optional<int> AdjustKnobs::FieldAt(Point point) const {
  for (const Knob& knob : knobs_) {
    const std::int64_t dx = point.x - knob.image.center.x;
    const std::int64_t dy = point.y - knob.image.center.y;
    const std::int64_t r = knob.image.radius;
    // Squares are compared in 64 bits, so no root is needed, and a point exactly on the rim is a
    // hit.
    if (dx * dx + dy * dy <= r * r) return knob.field;
  }
  return std::nullopt;
}

// A field without a knob starts no drag and leaves dragged_ as it was.
void AdjustKnobs::BeginDrag(int field, Point point, std::int32_t value, bool fine) {
  for (std::size_t i = 0; i < knobs_.size(); ++i) {
    if (knobs_[i].field != field) continue;
    knobs_[i].image.directDrag = fine;
    knobs_[i].image.BeginDrag(point, std::clamp(value, knobs_[i].image.minimum, knobs_[i].image.maximum));
    dragged_ = static_cast<int>(i);
    return;
  }
}

int AdjustKnobs::DraggedField() const { return dragged_ >= 0 ? knobs_[static_cast<std::size_t>(dragged_)].field : -1; }

// Only valid while Dragging() is true: dragged_ is used as an index unchecked, and -1 would reach
// outside knobs_. The same holds for CancelDrag.
std::int32_t AdjustKnobs::DragValue(Point point) const {
  return knobs_[static_cast<std::size_t>(dragged_)].image.ValueFromDrag(point);
}

std::int32_t AdjustKnobs::CancelDrag() {
  const std::int32_t value = knobs_[static_cast<std::size_t>(dragged_)].image.valueAtPress;
  dragged_ = -1;
  return value;
}

Rect AdjustKnobs::SquareOf(int field) const {
  for (const Knob& knob : knobs_)
    if (knob.field == field) return knob.image.Square();
  // RedrawKnob takes the zero width as "no knob".
  return {};
}
