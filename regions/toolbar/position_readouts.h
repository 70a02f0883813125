#pragma once
// The toolbar's position readouts: the time under the mouse pointer
// (65749, in bars, grid units and percent, with the clock time below in a
// two-line readout) and the start and end of the segment (65750), the loop
// (65763) or the punch range (65768). They only display; the widths of
// their cells are measured by the toolbar.

#include <cstdint>

#include "core/signals/signal.h"
#include "gui/widgets/widget.h"
#include "regions/toolbar/readout_layout.h"

class EditorView;

class MouseCursorReadout final : public Widget {
 public:
  static constexpr std::int32_t kElementId = 65749;

  MouseCursorReadout();
  ~MouseCursorReadout() override;

  // Stores the cell widths; the slot's width.
  std::int32_t Measure();
  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;
  // What Paint draws, read from the editor under a shared hold.
  ReadoutLayout Layout() const;

 private:
  static void RepaintThunk(void* self) { static_cast<MouseCursorReadout*>(self)->InvalidateAll(); }

  ReadoutWidths widths_;
  SignalCallback repaint_{this, &MouseCursorReadout::RepaintThunk};
};

class RangeReadout final : public Widget {
 public:
  static constexpr std::int32_t kSegmentId = 65750;
  static constexpr std::int32_t kLoopId = 65763;
  static constexpr std::int32_t kPunchId = 65768;

  explicit RangeReadout(std::int32_t elementId);
  ~RangeReadout() override;

  // Stores the cell widths; the slot's width for a height h (doubled when
  // the values stand side by side).
  std::int32_t Measure(std::int32_t h);
  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;
  ReadoutLayout Layout() const;

 private:
  static void ChangedThunk(void* self) { static_cast<RangeReadout*>(self)->OnChanged(); }
  void Connect();
  void OnChanged();

  ReadoutWidths widths_;
  SignalCallback changed_{this, &RangeReadout::ChangedThunk};
};

// Paints a readout's layout with the readouts' shades, the text font and
// the edge shade around it (windows tree; nothing in the host tree).
void PaintReadoutLayout(Painter& painter, const Rect& clip, const Rect& bounds, const ReadoutLayout& layout);
