#pragma once
// The small rotary knobs of an adjust dialog, one per value field that has
// a placeholder, in the order of the dialog's field table: their geometry
// from the placeholder's rectangle, a press that hits the first knob whose
// centre lies within its radius, and the drag (right and up raise, Shift
// moves one unit per two pixels, a right press restores the value at
// press).

#include <cstdint>
#include <optional>
#include <vector>

#include "gui/geometry/rect.h"
#include "gui/knobs/control_image.h"

struct AdjustKnobRange {
  std::int32_t minimum;
  std::int32_t maximum;
  std::int32_t step = 1;
};

class AdjustKnobs {
 public:
  // The origin of a knob's arc: 0 inside the range, else its nearer end.
  static std::int32_t OriginOf(std::int32_t minimum, std::int32_t maximum);
  // The largest knob radius class not above half the height (6 when none).
  static std::int32_t RadiusFor(const Rect& placeholder);

  // A knob for the field, centred in the placeholder's client rectangle.
  void Add(int field, const AdjustKnobRange& range, const Rect& placeholder);
  void Clear() { knobs_.clear(); }
  std::size_t Count() const noexcept { return knobs_.size(); }
  const ControlImage& Image(std::size_t index) const { return knobs_[index].image; }
  int FieldOf(std::size_t index) const { return knobs_[index].field; }

  // The field of the first knob under the point.
  std::optional<int> FieldAt(Point point) const;
  // Starts dragging the field's knob from its current value.
  void BeginDrag(int field, Point point, std::int32_t value, bool fine);
  bool Dragging() const noexcept { return dragged_ >= 0; }
  int DraggedField() const;
  // The value for the pointer during a drag.
  std::int32_t DragValue(Point point) const;
  // The value at press; ends the drag.
  std::int32_t CancelDrag();
  void EndDrag() noexcept { dragged_ = -1; }
  // The square a field's knob paints in (empty when it has none).
  Rect SquareOf(int field) const;

 private:
  struct Knob {
    int field;
    ControlImage image;
  };
  std::vector<Knob> knobs_;
  int dragged_ = -1;  // index into knobs_
};
