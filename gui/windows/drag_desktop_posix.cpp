// Headless trees have no desktop: no drag image can be made, so no drag
// starts, and no program window lies under any point.
#include "gui/windows/drag_desktop.h"

namespace {

class HeadlessDragDesktop : public DragDesktop {
 public:
  void* CreateImage(const std::wstring&, const Bitmap*, PixelSize&) override { return nullptr; }
  void DestroyImage(void*) override {}
  bool BeginImageDrag(void*, Point) override { return false; }
  void EndImageDrag() override {}
  bool ShowImage(Point) override { return false; }
  void MoveImage(Point) override {}
  void HideImage() override {}
  bool CursorPosition(Point&) override { return false; }
  WidgetWindow* WindowAt(Point) override { return nullptr; }
  PixelSize DragRectangle() override { return {4, 4}; }
  void SetCursor(void*) override {}
  std::uint32_t Modifiers() override { return 0; }
};

}  // namespace

DragDesktop& PlatformDragDesktop() noexcept {
  static HeadlessDragDesktop desktop;
  return desktop;
}
