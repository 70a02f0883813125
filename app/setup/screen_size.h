#pragma once
// The size of the display in pixels, as its device capabilities give it.

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// 640 x 480 where no display can be asked.
ScreenSize PrimaryScreenSize();
