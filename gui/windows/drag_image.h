#pragma once
// The one internal drag-and-drop session of the process: a small label
// image (an optional icon and a text in a framed white box) that follows
// the pointer, the allowed effects, and the window and widget that answered
// the last query. The window layer gives it every mouse move, button and
// key of a running drag first; it asks the window under the pointer and
// then the widgets under it (answer 8 goes on to the parent) whether and
// how they take the drop, shows the cursor of the answer, and on the left
// release delivers the drop to the widget that took it.
//
// Made at process start (zeroed, the last answer 8: ask the widgets) and
// published while it lives. The system side (the image over the desktop,
// the pointer, the windows under it, the cursors) goes through the drag
// desktop. GUI thread only; the lock guards the image fields against a
// painter that hides the image while it paints under it (where painting
// would draw over it), and is never held while a target answers.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "gui/geometry/rect.h"
#include "gui/painter/drag_image_overlay.h"
#include "gui/widgets/widget_event.h"

class Bitmap;
class Widget;
class WidgetWindow;

enum DragEffect : std::int32_t {
  kDragRefuse = 0,
  kDragMove = 1,
  kDragCopy = 2,
  kDragLink = 4,
  kDragAskWidgets = 8,
};

// Everything a drag needs to start.
struct DragStartRequest {
  // The source window, which holds the mouse capture while the drag runs;
  // none for a drag from the shell.
  WidgetWindow* window = nullptr;
  std::wstring text;
  const Bitmap* image = nullptr;
  std::int32_t allowedEffects = 0;
  // The image's hot spot: the pointer's place relative to the image's
  // top-left corner.
  Point imageOffset;
  // The press point in the source window's client coordinates; x < 0
  // starts the image at the first move.
  Point start;
};

// The cursor index of an answer: 0 refuse, 1 move, 2 copy, 3 link.
std::int32_t DragCursorIndexOf(std::int32_t answer) noexcept;

struct DragImage : DragImageOverlay {
  std::recursive_mutex lock;
  void* cursors[4] = {};  // refuse, move, copy, link
  void* image = nullptr;  // the desktop's label image
  bool active = false;    // a drag is prepared or running
  bool dragging = false;  // the image follows the cursor
  bool shown = false;     // the image is drawn on the desktop
  std::int32_t allowedEffects = 0;
  Point startPoint;
  Point hotSpot;
  // The last pointer position (screen) and the image's size.
  Rect screenRect;
  WidgetWindow* captureWindow = nullptr;
  WidgetWindow* targetWindow = nullptr;
  Widget* targetWidget = nullptr;
  std::int32_t lastAnswer = kDragAskWidgets;
  std::int32_t cursorIndex = 0;

  // Ends a running drag first; makes the image and takes the capture for
  // the source window. Without an image the drag does not start.
  void Begin(const DragStartRequest& request);
  // For drags that start on the press: the image follows the pointer at
  // once and is shown where the pointer is.
  void StartNow(WidgetWindow* window);
  // Takes the image off the desktop, frees it and releases the capture.
  void End(WidgetWindow* window);
  // Tells the target that the drag left, then ends it.
  void Cancel(WidgetWindow* window);
  // A mouse move (client coordinates of window): starts the image past the
  // drag threshold, moves it and asks the target under the pointer. A move
  // without the left button, seen by the capture holder, cancels.
  void OnMouseMove(WidgetWindow* window, const WidgetEvent& event);
  // The left release drops (true when some window or widget decided); a
  // right press cancels (true). Anything else passes on (false).
  bool OnMouseButton(WidgetWindow* window, const WidgetEvent& event);
  // A key while the drag runs: Escape cancels (true: consumed); any other
  // key that is not a repeat asks the target again with the modifiers of
  // the moment, so that Ctrl or Shift switches the effect at once.
  bool OnKey(WidgetWindow* window, int virtualKey, int keyFlags);
  // The system capture of window went elsewhere: a drag that window holds
  // is cancelled.
  void OnCaptureLost(WidgetWindow* window);
  // Asks the target window again at the pointer (after a key, or after a
  // view scrolled under a resting pointer) and shows the answer's cursor.
  void AskAgainAtCursor();
  // Asks window, at a screen point, and then its widgets; records the
  // answer and its cursor index. drop: the query delivers the drop.
  void UpdateTarget(WidgetWindow* window, const WidgetEvent& event, Point screen, bool drop);

  // The cursor of the current answer while the image follows the pointer,
  // else null.
  void* DragCursor();

  // Forgets a window going away (as the target and as the capture holder).
  void ForgetWindow(const WidgetWindow* window);

  // DragImageOverlay.
  bool HideIfCovering(const Rect& screenRect) override;
  void ShowAgainIfDragging() override;

 private:
  // The target window and widget are told that the drag left them.
  void LeaveTarget();
  void AskWindowUnderPointer(const WidgetEvent& event, Point screen);
  void SetCursorOfAnswer();
  Rect ImageRectOnScreen() const;
};

// The process-wide drag state, or null.
DragImage* CurrentDragImage() noexcept;
// Makes and publishes it (also as the painter's drag image); unpublished
// when the last holder lets go.
std::shared_ptr<DragImage> MakeCurrentDragImage();
