// Painter: bitmaps on the DC, the copy of the DC into a bitmap and pies.
#include <windows.h>

#include "gui/bitmap/bitmap.h"
#include "gui/painter/painter.h"

namespace {

HDC AsDc(void* dc) { return static_cast<HDC>(dc); }

// a mod b for b above 0, never negative.
int Phase(int a, int b) { return ((a % b) + b) % b; }

}  // namespace

void Painter::Blit(const Rect& d, Bitmap& bitmap, Point source, PixelSize sourceSize, std::uint8_t alpha) {
  HDC scratch = AsDc(scratchDc_);
  HGDIOBJ previous = SelectObject(scratch, static_cast<HGDIOBJ>(bitmap.handle));
  const bool sameSize = d.width == sourceSize.width && d.height == sourceSize.height;
  if (alpha < 255 || bitmap.hasAlpha) {
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, static_cast<BYTE>(bitmap.hasAlpha ? AC_SRC_ALPHA : 0)};
    AlphaBlend(AsDc(dc_), d.x, d.y, d.width, d.height, scratch, source.x, source.y, sourceSize.width,
               sourceSize.height, blend);
  } else if (sameSize) {
    BitBlt(AsDc(dc_), d.x, d.y, d.width, d.height, scratch, source.x, source.y, SRCCOPY);
  } else {
    StretchBlt(AsDc(dc_), d.x, d.y, d.width, d.height, scratch, source.x, source.y, sourceSize.width,
               sourceSize.height, SRCCOPY);
  }
  SelectObject(scratch, previous);
}

void Painter::DrawBitmapAlpha(Point point, Bitmap& bitmap, std::uint8_t alpha) {
  bitmap.EnsureRealized();
  if (dc_ == nullptr || bitmap.handle == nullptr || !EnsureScratchDc()) return;
  const Point d = ToDevice(point);
  const Rect destination{d.x, d.y, bitmap.width, bitmap.height};
  BeforeDrawing(destination);
  Blit(destination, bitmap, {0, 0}, bitmap.Size(), alpha);
}

void Painter::DrawBitmapPart(Point point, Rect& clip, Bitmap& bitmap, std::uint8_t alpha) {
  Rect part{point.x, point.y, bitmap.width, bitmap.height};
  const bool visible = IntersectRect(part, clip);
  clip = part;
  if (!visible) return;
  if (part == Rect{point.x, point.y, bitmap.width, bitmap.height}) {
    DrawBitmapAlpha(point, bitmap, alpha);
    return;
  }
  bitmap.EnsureRealized();
  if (dc_ == nullptr || bitmap.handle == nullptr || !EnsureScratchDc()) return;
  const Rect d = ToDevice(part);
  BeforeDrawing(d);
  Blit(d, bitmap, {part.x - point.x, part.y - point.y}, {part.width, part.height}, alpha);
}

void Painter::DrawBitmapStretched(const Rect& destination, const Rect& clip, Bitmap& bitmap, std::uint8_t alpha) {
  if (destination.width == bitmap.width && destination.height == bitmap.height) {
    Rect copy = clip;
    DrawBitmapPart(destination.Origin(), copy, bitmap, alpha);
    return;
  }
  Rect visible = clip;
  if (!IntersectRect(visible, destination)) return;
  bitmap.EnsureRealized();
  if (dc_ == nullptr || bitmap.handle == nullptr || !EnsureScratchDc()) return;
  const Rect d = ToDevice(destination);
  const bool narrowed = !(visible == destination);
  if (narrowed) {
    const Rect v = ToDevice(visible);
    IntersectClipRect(AsDc(dc_), v.x, v.y, v.Right(), v.Bottom());
  }
  Rect touched = ToDevice(visible);
  BeforeDrawing(touched);
  Blit(d, bitmap, {0, 0}, bitmap.Size(), alpha);
  if (narrowed) {
    SelectClipRgn(AsDc(dc_), static_cast<HRGN>(clipRegion_));
    if (clipRegion_ != nullptr && bitmap_ != nullptr && (surfaceRect_.x != 0 || surfaceRect_.y != 0))
      OffsetClipRgn(AsDc(dc_), -surfaceRect_.x, -surfaceRect_.y);
  }
}

void Painter::TileBitmap(const Rect& rect, Bitmap& bitmap, Point origin) {
  bitmap.EnsureRealized();
  if (dc_ == nullptr || rect.IsEmpty() || bitmap.handle == nullptr || bitmap.width <= 0 || bitmap.height <= 0 ||
      !EnsureScratchDc())
    return;
  const Rect window = ToWindow(rect);
  const Rect device = ToDevice(rect);
  BeforeDrawing(device);
  HDC scratch = AsDc(scratchDc_);
  HGDIOBJ previous = SelectObject(scratch, static_cast<HGDIOBJ>(bitmap.handle));
  int sourceY = Phase(window.y - origin.y, bitmap.height);
  for (int y = 0; y < device.height;) {
    const int bandHeight = std::min(device.height - y, bitmap.height - sourceY);
    int sourceX = Phase(window.x - origin.x, bitmap.width);
    for (int x = 0; x < device.width;) {
      const int pieceWidth = std::min(device.width - x, bitmap.width - sourceX);
      BitBlt(AsDc(dc_), device.x + x, device.y + y, pieceWidth, bandHeight, scratch, sourceX, sourceY, SRCCOPY);
      x += pieceWidth;
      sourceX = 0;
    }
    y += bandHeight;
    sourceY = 0;
  }
  SelectObject(scratch, previous);
}

void Painter::CopyToBitmap(Point point, Bitmap& bitmap) {
  bitmap.EnsureRealized();
  if (dc_ == nullptr || bitmap.handle == nullptr || !EnsureScratchDc()) return;
  if (widgetRect_.width > 0) {
    point.x += widgetRect_.x;
    point.y += widgetRect_.y;
  }
  HDC scratch = AsDc(scratchDc_);
  HGDIOBJ previous = SelectObject(scratch, static_cast<HGDIOBJ>(bitmap.handle));
  BitBlt(scratch, 0, 0, bitmap.width, bitmap.height, AsDc(dc_), point.x, point.y, SRCCOPY);
  SelectObject(scratch, previous);
}

void Painter::DrawPie(const Rect& rect, Point radial1, Point radial2, ColorValue fillColor) {
  if (dc_ == nullptr) return;
  if (penColor_ != static_cast<std::int32_t>(color_)) SelectPen();
  fillColor = ResolveThemeColor(fillColor);
  if (brushColor_ != static_cast<std::int32_t>(fillColor) || brush_ == nullptr) SelectBrush(fillColor);
  if (brush_ == nullptr) return;
  const Rect d = ToDevice(rect);
  const Point p1 = ToDevice(radial1);
  const Point p2 = ToDevice(radial2);
  BeforeDrawing(d);
  HGDIOBJ previous = SelectObject(AsDc(dc_), static_cast<HGDIOBJ>(brush_));
  Pie(AsDc(dc_), d.x, d.y, d.Right(), d.Bottom(), p1.x, p1.y, p2.x, p2.y);
  SelectObject(AsDc(dc_), previous);
}
