#include "gui/painter/drag_image_overlay.h"

#include <atomic>

namespace {

std::atomic<DragImageOverlay*> currentOverlay{nullptr};

}  // namespace

DragImageOverlay* CurrentDragImageOverlay() noexcept { return currentOverlay.load(); }
void SetDragImageOverlay(DragImageOverlay* overlay) noexcept { currentOverlay.store(overlay); }
