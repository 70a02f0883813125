#include <windows.h>

#include "app/setup/screen_size.h"

ScreenSize PrimaryScreenSize() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return {640, 480};
  ScreenSize size{GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES)};
  ReleaseDC(nullptr, screen);
  return size;
}
