#include "gui/windows/drag_image.h"

namespace {

DragImage* current = nullptr;

}  // namespace

void DragImage::ForgetTarget(const WindowBase* window) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (targetWindow != window) return;
  targetWindow = nullptr;
  targetWidget = nullptr;
}

DragImage* CurrentDragImage() noexcept { return current; }

std::shared_ptr<DragImage> MakeCurrentDragImage() {
  std::shared_ptr<DragImage> image(new DragImage, [](DragImage* d) {
    if (current == d) current = nullptr;
    delete d;
  });
  current = image.get();
  return image;
}
