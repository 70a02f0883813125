// The drag's system side: the label drawn with a memory painter into an
// image list, moved over the desktop by the common controls' image-list
// drag functions; the pointer, the cursor and the program's window under a
// point.
#include <windows.h>
#include <commctrl.h>

#include "core/system/font.h"
#include "gui/bitmap/bitmap.h"
#include "gui/painter/painter.h"
#include "gui/windows/drag_desktop.h"
#include "gui/windows/drag_label.h"
#include "gui/windows/keyboard_modifiers.h"
#include "gui/windows/window_manager.h"

namespace {

constexpr ColorValue kBlack = 0x000000;
constexpr ColorValue kWhite = 0xFFFFFF;

// The label as a 24-bit bitmap: a black frame, white inside, the icon and
// the text in black.
void PaintLabel(Bitmap& out, const std::wstring& text, const Bitmap* icon, PixelSize& size) {
  Painter painter;
  painter.InitMemory();
  const Font* font = DefaultFont();
  painter.SelectFont(font);
  const PixelSize extent = painter.TextExtent(text.c_str(), text.size());
  std::int32_t lineHeight = font != nullptr ? font->LineHeight() : 0;
  if (lineHeight == 0) {
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(static_cast<HDC>(painter.Dc()), &metrics)) lineHeight = metrics.tmHeight;
  }
  const PixelSize iconSize = icon != nullptr ? icon->Size() : PixelSize{};
  const DragLabelLayout layout = LayOutDragLabel(extent, lineHeight, iconSize);
  size = layout.size;
  painter.SetBitmapSize(size);
  painter.SelectFont(font);
  const Rect all{0, 0, size.width, size.height};
  painter.FillSolidRect(all, kBlack, all);
  painter.FillSolidRect({1, 1, size.width - 2, size.height - 2}, kWhite, all);
  // Drawing only reads the icon (a deferred one is made on the way).
  if (icon != nullptr && !icon->IsEmpty()) painter.DrawBitmapAlpha(layout.icon, const_cast<Bitmap&>(*icon), 255);
  painter.SetColor(kBlack);
  painter.DrawTextNoClip(layout.text, text.c_str(), text.size());
  out.Create(size, 24, false);
  painter.CopyToBitmap({0, 0}, out);
  painter.Finish();
}

class SystemDragDesktop : public DragDesktop {
 public:
  void* CreateImage(const std::wstring& text, const Bitmap* icon, PixelSize& size) override {
    Bitmap label;
    PaintLabel(label, text, icon, size);
    if (label.handle == nullptr) return nullptr;
    HIMAGELIST list = ImageList_Create(size.width, size.height, ILC_COLOR24 | ILC_MASK, 1, 0);
    if (list == nullptr) return nullptr;
    ImageList_SetBkColor(list, kWhite);
    ImageList_Add(list, static_cast<HBITMAP>(label.handle), nullptr);
    return list;
  }
  void DestroyImage(void* image) override {
    if (image != nullptr) ImageList_Destroy(static_cast<HIMAGELIST>(image));
  }
  bool BeginImageDrag(void* image, Point hotSpot) override {
    return image != nullptr && ImageList_BeginDrag(static_cast<HIMAGELIST>(image), 0, hotSpot.x, hotSpot.y) != FALSE;
  }
  void EndImageDrag() override { ImageList_EndDrag(); }
  bool ShowImage(Point screen) override { return ImageList_DragEnter(nullptr, screen.x, screen.y) != FALSE; }
  void MoveImage(Point screen) override { ImageList_DragMove(screen.x, screen.y); }
  void HideImage() override { ImageList_DragLeave(nullptr); }

  bool CursorPosition(Point& screen) override {
    POINT at;
    if (!GetCursorPos(&at)) return false;
    screen = {at.x, at.y};
    return true;
  }
  WidgetWindow* WindowAt(Point screen) override {
    WindowManager* manager = CurrentWindowManager();
    return manager != nullptr ? manager->WindowAt(screen) : nullptr;
  }
  PixelSize DragRectangle() override { return {GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG)}; }
  void SetCursor(void* cursor) override { ::SetCursor(static_cast<HCURSOR>(cursor)); }
  std::uint32_t Modifiers() override { return KeyboardModifiers(); }
};

}  // namespace

DragDesktop& PlatformDragDesktop() noexcept {
  static SystemDragDesktop desktop;
  return desktop;
}
