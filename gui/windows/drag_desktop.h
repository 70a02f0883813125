#pragma once
// What the internal drag and drop needs of the system: the label image and
// its moves over the desktop, the pointer, the program window under a
// screen point, the drag threshold, the cursor and the modifier keys. The
// windows tree shows the image in a window of its own and asks the window
// manager; headless trees make no image (so no drag starts). Tests install
// their own.

#include <cstdint>
#include <string>

#include "gui/geometry/rect.h"

class Bitmap;
class WidgetWindow;

class DragDesktop {
 public:
  virtual ~DragDesktop() = default;

  // The label image of a drag (text, and an icon or none) and its size;
  // null when it cannot be made. Freed with DestroyImage.
  virtual void* CreateImage(const std::wstring& text, const Bitmap* icon, PixelSize& size) = 0;
  virtual void DestroyImage(void* image) = 0;
  // The image starts following the pointer with that hot spot, and stops.
  virtual bool BeginImageDrag(void* image, Point hotSpot) = 0;
  virtual void EndImageDrag() = 0;
  // Draws the image on the desktop at a screen point, moves it, takes it
  // off again.
  virtual bool ShowImage(Point screen) = 0;
  virtual void MoveImage(Point screen) = 0;
  virtual void HideImage() = 0;
  // Whether painting under the image draws over it (an image drawn on the
  // desktop itself), so that a painter must hide it first.
  virtual bool PaintingOverwritesImage() { return true; }

  virtual bool CursorPosition(Point& screen) = 0;
  // The program window under a screen point, or null.
  virtual WidgetWindow* WindowAt(Point screen) = 0;
  // The system's drag rectangle around a press.
  virtual PixelSize DragRectangle() = 0;
  virtual void SetCursor(void* cursor) = 0;
  // Shift, Ctrl and Alt of the moment as event flags.
  virtual std::uint32_t Modifiers() = 0;
};

// The installed desktop, else the platform's own (never null).
DragDesktop& CurrentDragDesktop() noexcept;
void SetDragDesktop(DragDesktop* desktop) noexcept;
