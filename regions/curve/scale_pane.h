#pragma once
// The base of the Curve and Velocity panes: a pane on the time axis with a
// value scale in its header column and three mode buttons above it. It
// lays the buttons out, paints the header's scale, draws the scale lines
// under the grid and the shadows over the time area, and gives up the
// editor's hover time when the pointer leaves.

#include <array>
#include <cstdint>

#include "editor/view/timeline_region.h"
#include "regions/curve/mode_buttons.h"
#include "regions/curve/value_scale.h"

class ScalePane : public TimelineRegion {
 public:
  ~ScalePane() override;

  const ValueScale& Scale() const noexcept { return scale_; }
  ModeButtons& Buttons() noexcept { return buttons_; }

  void OnResized() override;
  bool TakeFocus() override;
  void OnMouseLeave() override;
  void PaintOver(Painter& painter, const Rect& clip) override;
  void DrawGrid(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& clip) override;

 protected:
  // slack: how much wider than the button group the header must be for the
  // buttons to lie across it.
  ScalePane(RegionType& descriptor, const std::array<std::int32_t, 3>& buttonIds,
            const std::array<Bitmap*, 3>& buttonIcons, int slack);

  void LayOutButtons();
  bool InTimeArea(Point point) const;
  // The start of a left press that is not a cancel: the focus, and the
  // header edge's resize. True when the press lies in the time area of a
  // pane with rows to edit, so the pane goes on with it.
  bool TakePress(const WidgetEvent& event);
  // The snapped time under the pointer, which becomes the editor's hover
  // time.
  std::int64_t UpdateHoverTime(const WidgetEvent& event);
  // The first and the last steps of a paint pass: the background with the
  // header's scale and the loop range (under the caller's lock), then the
  // segment, the cursors and the side column.
  void PaintScaleBackground(Painter& painter, LockToken& token, const Rect& clip);
  void PaintScaleEnd(Painter& painter, const Rect& clip);

  ValueScale scale_;

 private:
  ModeButtons buttons_;
  int slack_;
};
