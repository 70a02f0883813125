// The drag's system side: the label drawn with a memory painter and shown
// in a small topmost window of its own that follows the pointer (drawing
// on the desktop's device context instead, as the image-list drag does,
// stays hidden under the windows on an X display); the pointer, the cursor
// and the program's window under a point.
#include <windows.h>

#include <memory>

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
constexpr wchar_t kImageWindowClass[] = L"TarvikDragImage";

// The label as a 24-bit bitmap: a black frame, white inside, the icon and
// the text in black.
void PaintLabel(Bitmap& out, const std::wstring& text, const Bitmap* icon) {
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
  const PixelSize size = layout.size;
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

// A click-through popup that never takes the focus and shows the label.
struct ImageWindow {
  HWND hwnd = nullptr;
  Bitmap label;
  Point hotSpot;
};

LRESULT CALLBACK ImageWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      const auto* image = reinterpret_cast<const ImageWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      if (image != nullptr && image->label.handle != nullptr) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, static_cast<HGDIOBJ>(image->label.handle));
        BitBlt(dc, 0, 0, image->label.width, image->label.height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

bool RegisterImageWindowClass() {
  static const bool registered = [] {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = &ImageWindowProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = kImageWindowClass;
    return RegisterClassExW(&cls) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

ImageWindow* AsImage(void* image) { return static_cast<ImageWindow*>(image); }

class SystemDragDesktop : public DragDesktop {
 public:
  void* CreateImage(const std::wstring& text, const Bitmap* icon, PixelSize& size) override {
    if (!RegisterImageWindowClass()) return nullptr;
    auto image = std::make_unique<ImageWindow>();
    PaintLabel(image->label, text, icon);
    if (image->label.handle == nullptr) return nullptr;
    size = image->label.Size();
    image->hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT,
                                  kImageWindowClass, L"", WS_POPUP, 0, 0, size.width, size.height, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (image->hwnd == nullptr) return nullptr;
    SetWindowLongPtrW(image->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(image.get()));
    return image.release();
  }
  void DestroyImage(void* image) override {
    if (image == nullptr) return;
    DestroyWindow(AsImage(image)->hwnd);
    delete AsImage(image);
    current_ = nullptr;
  }
  bool BeginImageDrag(void* image, Point hotSpot) override {
    if (image == nullptr) return false;
    current_ = AsImage(image);
    current_->hotSpot = hotSpot;
    return true;
  }
  void EndImageDrag() override { current_ = nullptr; }
  bool ShowImage(Point screen) override {
    if (current_ == nullptr) return false;
    Place(screen, SWP_SHOWWINDOW);
    return true;
  }
  void MoveImage(Point screen) override {
    if (current_ != nullptr) Place(screen, 0);
  }
  void HideImage() override {
    if (current_ != nullptr) ShowWindow(current_->hwnd, SW_HIDE);
  }
  // A window of its own: painting under it never touches it.
  bool PaintingOverwritesImage() override { return false; }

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

 private:
  void Place(Point screen, UINT show) {
    SetWindowPos(current_->hwnd, HWND_TOPMOST, screen.x - current_->hotSpot.x, screen.y - current_->hotSpot.y, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | show);
    UpdateWindow(current_->hwnd);
  }

  ImageWindow* current_ = nullptr;
};

}  // namespace

DragDesktop& PlatformDragDesktop() noexcept {
  static SystemDragDesktop desktop;
  return desktop;
}
