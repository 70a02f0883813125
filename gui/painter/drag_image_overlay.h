#pragma once
// What painting needs of the drag image shown during internal drag and
// drop: hiding it while something is painted under it and showing it again
// when the painter is done. The drag image registers itself while it
// exists; both calls take its own lock.

#include "gui/geometry/rect.h"

class DragImageOverlay {
 public:
  virtual ~DragImageOverlay() = default;
  // While the image is shown and covers screenRect: hides it; true then.
  virtual bool HideIfCovering(const Rect& screenRect) = 0;
  // When a drag still runs and the image is hidden: shows it again at its
  // last position.
  virtual void ShowAgainIfDragging() = 0;
};

// The process-wide drag image, or null (the GUI thread sets it).
DragImageOverlay* CurrentDragImageOverlay() noexcept;
void SetDragImageOverlay(DragImageOverlay* overlay) noexcept;
