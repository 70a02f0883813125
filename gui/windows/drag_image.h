#pragma once
// The one internal drag-and-drop session of the process: whether a drag
// runs, its image and cursors, the allowed effects and the window and
// widget that answered the last query. Made at process start (zeroed, the
// last answer 8: ask the widgets) and published while it lives. The lock
// guards the fields against the shell's drop callbacks and the painter.

#include <cstdint>
#include <memory>
#include <mutex>

#include "gui/geometry/rect.h"

class WindowBase;
class Widget;

enum DragEffect : std::int32_t {
  kDragRefuse = 0,
  kDragMove = 1,
  kDragCopy = 2,
  kDragLink = 4,
  kDragAskWidgets = 8,
};

struct DragImage {
  std::recursive_mutex lock;
  void* cursors[4] = {};  // refuse, move, copy, link
  void* imageList = nullptr;
  bool active = false;    // a drag is prepared or running
  bool dragging = false;  // the image follows the cursor
  bool shown = false;     // the image is drawn on the desktop
  std::int32_t allowedEffects = 0;
  Point startPoint;
  Point hotSpot;
  Rect screenRect;
  WindowBase* targetWindow = nullptr;
  Widget* targetWidget = nullptr;
  std::int32_t lastAnswer = kDragAskWidgets;
  std::int32_t cursorIndex = 0;

  // Forgets a window (and its widget) as the drag's target.
  void ForgetTarget(const WindowBase* window);
};

// The process-wide drag state, or null.
DragImage* CurrentDragImage() noexcept;
// Makes and publishes it; unpublished when the last holder lets go.
std::shared_ptr<DragImage> MakeCurrentDragImage();
