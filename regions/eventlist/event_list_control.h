#pragma once
// The Event List's list: one row per event (the row's data), drawn by the
// owning pane. A selection the user changes here is written into the
// events.

#include "gui/scrolling/list_control.h"

class EventListRegion;

class EventListControl final : public ListControl {
 public:
  explicit EventListControl(EventListRegion& owner);

  void OnSelectionChanged(std::int32_t row, bool selected) override;
  void PaintRow(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect, const Rect& clip) override;

  // The base's background of a row.
  void PaintBackground(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect, const Rect& clip) {
    PaintRowBackground(painter, row, selected, rowRect, clip);
  }

 private:
  EventListRegion& owner_;
};
