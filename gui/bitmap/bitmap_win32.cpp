// The bitmap operations that go through GDI device contexts.
#include <windows.h>

#include "gui/bitmap/bitmap.h"
#include "gui/painter/painter.h"

void Bitmap::Flatten(ColorValue background) {
  EnsureRealized();
  if (pixels == nullptr) return;
  const PixelSize size = Size();
  Painter painter;
  painter.InitMemory();
  painter.SetBitmapSize(size);
  if (background != kNoBackground) {
    painter.SetColor(background);
    painter.FillRect({0, 0, size.width, size.height}, 255);
  }
  painter.DrawBitmapAlpha({0, 0}, *this, 255);
  // GDI may batch drawing calls; the flush has them carried out before CreateCompatible deletes
  // the DIB being drawn from.
  GdiFlush();
  CreateCompatible(size);
  // By now this bitmap is the new, empty one, and the composed picture exists only in the painter.
  painter.CopyToBitmap({0, 0}, *this);
  painter.Finish();
}

bool Bitmap::CaptureScreen() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return false;
  HDC memory = CreateCompatibleDC(screen);
  if (memory == nullptr) {
    ReleaseDC(nullptr, screen);
    return false;
  }
  const int screenWidth = GetDeviceCaps(screen, HORZRES);
  const int screenHeight = GetDeviceCaps(screen, VERTRES);
  if (screenWidth > 0 && screenHeight > 0) {
    // A 24-bit bitmap of the screen's size is reused, so repeated captures need no new memory.
    if (width != screenWidth || height != screenHeight || bitsPerPixel != 24)
      Create({screenWidth, screenHeight}, 24, false);
    EnsureRealized();
    if (handle != nullptr) {
      HGDIOBJ previous = SelectObject(memory, static_cast<HGDIOBJ>(handle));
      BitBlt(memory, 0, 0, screenWidth, screenHeight, screen, 0, 0, SRCCOPY);
      // A bitmap must not stay selected in a device context: it could not be deleted or selected
      // elsewhere, so the previous one goes back before DeleteDC.
      SelectObject(memory, previous);
    }
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return true;
}
