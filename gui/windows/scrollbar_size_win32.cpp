#include "gui/windows/scrollbar_size.h"

#include <algorithm>

#include "gui/windows/window_manager.h"

namespace {

int size = 0;

}  // namespace

int ScrollbarSize() noexcept { return size; }

void SetScrollbarSize(int pixels) {
  const int clamped = std::clamp(pixels, 12, 64);
  if (clamped == size) return;
  size = clamped;
  if (WindowManager* manager = CurrentWindowManager()) manager->BroadcastMetricsChanged();
}
