// Painter: the context itself, colours, pens and brushes, back buffers,
// clipping, points, lines, fills and frames.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "gui/painter/alpha_tiles.h"
#include "gui/painter/antialiased_line.h"
#include "gui/painter/drag_image_overlay.h"
#include "gui/painter/painter.h"
#include "core/system/font.h"

namespace {

HDC AsDc(void* dc) { return static_cast<HDC>(dc); }

RECT ToRECT(const Rect& r) { return {r.x, r.y, r.Right(), r.Bottom()}; }

void DeleteGdiObject(void* object) { DeleteObject(static_cast<HGDIOBJ>(object)); }

}  // namespace

Painter::~Painter() {
  if (dc_ != nullptr) Finish();
}

void Painter::Reset() {
  dc_ = nullptr;
  memoryPainter_ = false;
  clipRegion_ = nullptr;
  scratchRegion_ = nullptr;
  bitmap_ = nullptr;
  previousBitmap_ = nullptr;
  surfacePixels_ = nullptr;
  surfaceRect_ = {};
  widgetRect_ = {};
  frontDc_ = nullptr;
  backBufferTicket_ = 0;
  scratchDc_ = nullptr;
  alphaTile_ = nullptr;
  color_ = 0;
  penColor_ = -1;
  brushColor_ = -1;
  textColor_ = -1;
  pen_ = nullptr;
  previousPen_ = nullptr;
  brush_ = nullptr;
  stockBlackBrush_ = nullptr;
  brushes_ = BrushCache();
  dragImageHidden_ = false;
}

void Painter::InitMemory() {
  Reset();
  dc_ = CreateCompatibleDC(nullptr);
  memoryPainter_ = true;
  if (dc_ != nullptr) SetBkMode(AsDc(dc_), TRANSPARENT);
}

void Painter::InitBorrowed(void* dc, void* clipRegion) {
  Reset();
  dc_ = dc;
  clipRegion_ = clipRegion;
  if (dc_ != nullptr) SetBkMode(AsDc(dc_), TRANSPARENT);
}

void Painter::SetSurface(PixelSize size, bool dib) {
  if (!memoryPainter_ || dc_ == nullptr) return;
  if (bitmap_ != nullptr) {
    SelectObject(AsDc(dc_), static_cast<HGDIOBJ>(previousBitmap_));
    DeleteObject(static_cast<HGDIOBJ>(bitmap_));
    bitmap_ = nullptr;
    surfacePixels_ = nullptr;
  }
  surfaceRect_ = {0, 0, size.width, size.height};
  if (size.width <= 0 || size.height <= 0) return;
  HBITMAP made = nullptr;
  if (dib) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = size.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    made = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (made != nullptr) surfacePixels_ = static_cast<std::uint8_t*>(bits);
  } else {
    HWND desktop = GetDesktopWindow();
    HDC screen = GetDC(desktop);
    if (screen != nullptr) {
      made = CreateCompatibleBitmap(screen, size.width, size.height);
      ReleaseDC(desktop, screen);
    }
  }
  if (made == nullptr) return;
  bitmap_ = made;
  previousBitmap_ = SelectObject(AsDc(dc_), made);
}

void Painter::SetBitmapSize(PixelSize size) { SetSurface(size, false); }
void Painter::SetDibSize(PixelSize size) { SetSurface(size, true); }

void Painter::Finish() {
  if (dc_ == nullptr) return;
  if (frontDc_ != nullptr) EndBackBuffer(backBufferTicket_);
  ReleasePen();
  brushes_.Clear(&DeleteGdiObject);
  if (memoryPainter_) {
    if (bitmap_ != nullptr) {
      SelectObject(AsDc(dc_), static_cast<HGDIOBJ>(previousBitmap_));
      DeleteObject(static_cast<HGDIOBJ>(bitmap_));
    }
    DeleteDC(AsDc(dc_));
  }
  if (scratchDc_ != nullptr) DeleteDC(AsDc(scratchDc_));
  if (alphaTile_ != nullptr) DeleteObject(static_cast<HGDIOBJ>(alphaTile_));
  if (scratchRegion_ != nullptr) DeleteObject(static_cast<HGDIOBJ>(scratchRegion_));
  GdiFlush();
  const bool showAgain = dragImageHidden_;
  Reset();
  if (showAgain) {
    if (DragImageOverlay* overlay = CurrentDragImageOverlay()) overlay->ShowAgainIfDragging();
  }
}

Point Painter::ToDevice(Point p) const {
  if (widgetRect_.width > 0) {
    p.x += widgetRect_.x;
    p.y += widgetRect_.y;
  }
  if (frontDc_ != nullptr) {
    p.x -= surfaceRect_.x;
    p.y -= surfaceRect_.y;
  }
  return p;
}

Rect Painter::ToDevice(const Rect& r) const {
  const Point p = ToDevice(r.Origin());
  return {p.x, p.y, r.width, r.height};
}

Rect Painter::ToWindow(const Rect& r) const {
  if (widgetRect_.width <= 0) return r;
  return {r.x + widgetRect_.x, r.y + widgetRect_.y, r.width, r.height};
}

void Painter::SetColor(ColorValue color) { color_ = ResolveThemeColor(color); }

void Painter::SelectBrush(ColorValue color) {
  color = ResolveThemeColor(color);
  if (color == 0) {
    if (stockBlackBrush_ == nullptr) stockBlackBrush_ = GetStockObject(BLACK_BRUSH);
    brush_ = stockBlackBrush_;
    brushColor_ = 0;
    return;
  }
  void* brush = brushes_.Find(color);
  if (brush == nullptr) {
    brush = CreateSolidBrush(color);
    if (brush == nullptr) return;
    if (void* displaced = brushes_.Add(color, brush)) DeleteGdiObject(displaced);
  }
  brush_ = brush;
  brushColor_ = static_cast<std::int32_t>(color);
}

void Painter::SelectPen() {
  if (dc_ == nullptr) return;
  HPEN made = CreatePen(PS_SOLID, 0, color_);
  if (made == nullptr) return;
  HGDIOBJ old = SelectObject(AsDc(dc_), made);
  if (pen_ != nullptr)
    DeleteObject(static_cast<HGDIOBJ>(pen_));
  else
    previousPen_ = old;
  pen_ = made;
  penColor_ = static_cast<std::int32_t>(color_);
}

void Painter::ReleasePen() {
  if (pen_ != nullptr) {
    SelectObject(AsDc(dc_), static_cast<HGDIOBJ>(previousPen_));
    DeleteObject(static_cast<HGDIOBJ>(pen_));
    pen_ = nullptr;
    penColor_ = -1;
  }
  textColor_ = -1;
}

void Painter::SelectFont(const Font* font) {
  if (font == nullptr || font->Handle() == nullptr || dc_ == nullptr) return;
  SelectObject(AsDc(dc_), static_cast<HGDIOBJ>(font->Handle()));
}

void Painter::HideDragImageOver(const Rect& rect) {
  DragImageOverlay* overlay = CurrentDragImageOverlay();
  if (overlay == nullptr || dc_ == nullptr) return;
  // Screen coordinates: the origin of the client area of the DC's window.
  POINT origin{0, 0};
  if (HWND window = WindowFromDC(AsDc(dc_))) ClientToScreen(window, &origin);
  if (overlay->HideIfCovering({rect.x + origin.x, rect.y + origin.y, rect.width, rect.height})) dragImageHidden_ = true;
}

void Painter::BeforeDrawing(const Rect& deviceRect) {
  if (frontDc_ == nullptr) HideDragImageOver(deviceRect);
}

void Painter::FillDevice(const Rect& deviceRect) {
  if (brushColor_ != static_cast<std::int32_t>(color_) || brush_ == nullptr) SelectBrush(color_);
  if (brush_ == nullptr) return;
  const RECT r = ToRECT(deviceRect);
  ::FillRect(AsDc(dc_), &r, static_cast<HBRUSH>(brush_));
}

void Painter::DrawPoint(Point point) {
  if (dc_ == nullptr) return;
  const Point d = ToDevice(point);
  const Rect r{d.x, d.y, 1, 1};
  BeforeDrawing(r);
  FillDevice(r);
}

bool Painter::EnsureScratchDc() {
  if (scratchDc_ == nullptr && dc_ != nullptr) scratchDc_ = CreateCompatibleDC(AsDc(dc_));
  return scratchDc_ != nullptr;
}

void Painter::FillRect(const Rect& rect, std::uint8_t alpha) {
  if (dc_ == nullptr || rect.IsEmpty()) return;
  const Rect d = ToDevice(rect);
  BeforeDrawing(d);
  if (alpha == 255) {
    FillDevice(d);
    return;
  }
  if (!EnsureScratchDc()) return;
  const int tileWidth = std::min(d.width, kAlphaTileSide);
  const int tileHeight = std::min(d.height, kAlphaTileSide);
  if (alphaTile_ == nullptr) alphaTile_ = CreateCompatibleBitmap(AsDc(dc_), kAlphaTileSide, kAlphaTileSide);
  if (alphaTile_ == nullptr) return;
  HDC scratch = AsDc(scratchDc_);
  HGDIOBJ previous = SelectObject(scratch, static_cast<HGDIOBJ>(alphaTile_));
  if (brushColor_ != static_cast<std::int32_t>(color_) || brush_ == nullptr) SelectBrush(color_);
  const RECT whole{0, 0, tileWidth, tileHeight};
  if (brush_ != nullptr) ::FillRect(scratch, &whole, static_cast<HBRUSH>(brush_));
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
  for (const Rect& t : PlanAlphaTiles(d))
    AlphaBlend(AsDc(dc_), t.x, t.y, t.width, t.height, scratch, 0, 0, t.width, t.height, blend);
  SelectObject(scratch, previous);
}

void Painter::FillSolidRect(const Rect& rect, ColorValue color, const Rect& clip) {
  Rect r = rect;
  if (!IntersectRect(r, clip)) return;
  SetColor(color);
  FillRect(r, 255);
}

void Painter::FillRectClipped(const Rect& rect, ColorValue color, std::uint8_t alpha, const Rect& clip) {
  Rect r = rect;
  if (!IntersectRect(r, clip)) return;
  SetColor(color);
  FillRect(r, alpha);
}

void Painter::MoveTo(Point point) {
  if (dc_ == nullptr) return;
  const Point d = ToDevice(point);
  MoveToEx(AsDc(dc_), d.x, d.y, nullptr);
}

void Painter::LineTo(Point point) {
  if (dc_ == nullptr) return;
  if (penColor_ != static_cast<std::int32_t>(color_)) SelectPen();
  const Point d = ToDevice(point);
  if (frontDc_ == nullptr) {
    POINT current{};
    GetCurrentPositionEx(AsDc(dc_), &current);
    const int left = std::min<int>(current.x, d.x);
    const int top = std::min<int>(current.y, d.y);
    HideDragImageOver({left, top, std::abs(d.x - static_cast<int>(current.x)) + 1,
                       std::abs(d.y - static_cast<int>(current.y)) + 1});
  }
  ::LineTo(AsDc(dc_), d.x, d.y);
}

void Painter::DrawLine(Point a, Point b, const Rect& clip, bool includeEnd) {
  Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + 1, std::abs(b.y - a.y) + 1};
  if (!IntersectRect(box, clip)) return;
  const auto inside = [&clip](Point p) {
    return p.x >= clip.x && p.x < clip.Right() && p.y >= clip.y && p.y < clip.Bottom();
  };
  const int dx = b.x - a.x;
  const int dy = b.y - a.y;
  if (dx == 0 || dy == 0) {
    // Straight lines are fills: the span from a toward b, b's pixel only
    // with includeEnd.
    Rect span;
    if (dy == 0) {
      const int from = dx >= 0 ? a.x : (includeEnd ? b.x : b.x + 1);
      const int to = dx >= 0 ? (includeEnd ? b.x : b.x - 1) : a.x;
      span = {from, a.y, to - from + 1, 1};
    } else {
      const int from = dy >= 0 ? a.y : (includeEnd ? b.y : b.y + 1);
      const int to = dy >= 0 ? (includeEnd ? b.y : b.y - 1) : a.y;
      span = {a.x, from, 1, to - from + 1};
    }
    if (IntersectRect(span, clip)) FillRect(span, 255);
    if (includeEnd && inside(b)) DrawPoint(b);
    return;
  }
  if (std::abs(dx) == std::abs(dy)) {
    // Diagonals go through the pen, from the first step inside the clip to
    // the last, whose pixel the pen leaves out and a point adds.
    const int n = std::abs(dx);
    const int sx = dx > 0 ? 1 : -1;
    const int sy = dy > 0 ? 1 : -1;
    int first = -1;
    int last = -1;
    for (int k = 0; k <= (includeEnd ? n : n - 1); ++k) {
      if (!inside({a.x + sx * k, a.y + sy * k})) {
        if (first >= 0) break;
        continue;
      }
      if (first < 0) first = k;
      last = k;
    }
    if (first < 0) return;
    const Point start{a.x + sx * first, a.y + sy * first};
    const Point end{a.x + sx * last, a.y + sy * last};
    MoveTo(start);
    LineTo(end);
    DrawPoint(end);
    return;
  }
  WalkAntialiasedLine(a, b, clip, includeEnd, [this](int x, int y, std::uint8_t alpha) {
    if (alpha != 0) FillRect({x, y, 1, 1}, alpha);
  });
}

// An outline `thickness` pixels wide: full-width rows at the top and
// bottom, columns between them; rectangles too small for it are filled.
void Painter::DrawRing(const Rect& r, ColorValue color, const Rect& clip, int thickness) {
  if (r.width < 2 * thickness + 1 || r.height < 2 * thickness + 1) {
    FillSolidRect(r, color, clip);
    return;
  }
  const int inner = r.height - 2 * thickness;
  FillSolidRect({r.x, r.y, r.width, thickness}, color, clip);
  FillSolidRect({r.x, r.Bottom() - thickness, r.width, thickness}, color, clip);
  FillSolidRect({r.x, r.y + thickness, thickness, inner}, color, clip);
  FillSolidRect({r.Right() - thickness, r.y + thickness, thickness, inner}, color, clip);
}

void Painter::DrawFrame(const Rect& r, ColorValue color, const Rect& clip) { DrawRing(r, color, clip, 1); }
void Painter::DrawThickFrame(const Rect& r, ColorValue color, const Rect& clip) { DrawRing(r, color, clip, 2); }

bool Painter::IntersectClip(Rect& rect) {
  if (clipRegion_ == nullptr) return true;
  const Rect w = ToWindow(rect);
  if (scratchRegion_ == nullptr)
    scratchRegion_ = CreateRectRgn(w.x, w.y, w.Right(), w.Bottom());
  else
    SetRectRgn(static_cast<HRGN>(scratchRegion_), w.x, w.y, w.Right(), w.Bottom());
  if (scratchRegion_ == nullptr) return false;
  const int kind = CombineRgn(static_cast<HRGN>(scratchRegion_), static_cast<HRGN>(scratchRegion_),
                              static_cast<HRGN>(clipRegion_), RGN_AND);
  if (kind == NULLREGION || kind == ERROR) return false;
  RECT box{};
  GetRgnBox(static_cast<HRGN>(scratchRegion_), &box);
  const int ox = widgetRect_.width > 0 ? widgetRect_.x : 0;
  const int oy = widgetRect_.width > 0 ? widgetRect_.y : 0;
  rect = {box.left - ox, box.top - oy, box.right - box.left, box.bottom - box.top};
  return true;
}

void Painter::SelectClipRegionOn(void* dc, const Rect& surface) {
  if (clipRegion_ == nullptr) return;
  SelectClipRgn(AsDc(dc), static_cast<HRGN>(clipRegion_));
  if (surface.x != 0 || surface.y != 0) OffsetClipRgn(AsDc(dc), -surface.x, -surface.y);
}

int Painter::BeginBackBuffer(const Rect& rect) {
  if (frontDc_ != nullptr || rect.IsEmpty() || dc_ == nullptr) return 0;
  const Rect w = ToWindow(rect);
  if (memoryPainter_) return 0;
  HDC buffer = CreateCompatibleDC(AsDc(dc_));
  if (buffer == nullptr) return ++backBufferTicket_;
  HBITMAP surface = CreateCompatibleBitmap(AsDc(dc_), w.width, w.height);
  if (surface == nullptr) {
    DeleteDC(buffer);
    return ++backBufferTicket_;
  }
  surfaceRect_ = w;
  bitmap_ = surface;
  previousBitmap_ = SelectObject(buffer, surface);
  frontDc_ = dc_;
  SelectClipRegionOn(buffer, w);
  ReleasePen();
  SetBkMode(buffer, TRANSPARENT);
  dc_ = buffer;
  return ++backBufferTicket_;
}

void Painter::EndBackBuffer(int ticket) {
  if (frontDc_ == nullptr || ticket == 0 || ticket != backBufferTicket_) return;
  HDC buffer = AsDc(dc_);
  dc_ = frontDc_;
  HideDragImageOver(surfaceRect_);
  BitBlt(AsDc(frontDc_), surfaceRect_.x, surfaceRect_.y, surfaceRect_.width, surfaceRect_.height, buffer, 0, 0,
         SRCCOPY);
  SelectObject(buffer, static_cast<HGDIOBJ>(previousBitmap_));
  DeleteObject(static_cast<HGDIOBJ>(bitmap_));
  dc_ = buffer;
  ReleasePen();
  DeleteDC(buffer);
  dc_ = frontDc_;
  frontDc_ = nullptr;
  bitmap_ = nullptr;
  previousBitmap_ = nullptr;
}
