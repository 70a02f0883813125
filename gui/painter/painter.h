#pragma once
// The drawing context of every paint pass, owner-drawn control and
// off-screen picture (windows tree): a GDI device context with widget
// coordinates, one optional back buffer at a time, a clip region, a current
// colour with cached pen, brush and text colour, a cache of solid brushes,
// alpha-blended fills, anti-aliased lines, bitmaps and text.
//
// Every drawing operation takes widget coordinates: the device position is
// the point plus the widget rectangle's origin (when it has a width) minus
// the back buffer's origin (while one is active). Drawing failures are
// silent. One thread uses a painter from its initialisation to Finish.

#include <cstdint>

#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"
#include "gui/painter/brush_cache.h"

class Bitmap;
class Font;

// Alignment flags of Painter::DrawText.
enum TextAlignFlags : std::uint32_t {
  kTextCenterHorizontally = 1,
  kTextAlignRight = 2,
  kTextCenterVertically = 4,
  kTextAlignBottom = 8,
  kTextWrapped = 0x10,
};

class Painter {
 public:
  Painter() = default;
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Its own memory DC compatible with the screen.
  void InitMemory();
  // A DC lent by a paint pass or a control's draw request (neither released
  // nor deleted here) with its clip region in window coordinates, or null.
  void InitBorrowed(void* dc, void* clipRegion);
  // Memory painters only: a new surface of the size (a screen-compatible
  // bitmap, or a 32-bit bottom-up DIB section).
  void SetBitmapSize(PixelSize size);
  void SetDibSize(PixelSize size);
  void Finish();

  void SetWidgetRect(const Rect& rect) { widgetRect_ = rect; }
  const Rect& WidgetRect() const { return widgetRect_; }
  void* Dc() const { return dc_; }
  // The pixels of a DIB surface (SetDibSize), bottom row first; null otherwise.
  std::uint8_t* SurfacePixels() const { return surfacePixels_; }

  void SetColor(ColorValue color);
  ColorValue Color() const { return color_; }
  void SelectBrush(ColorValue color);
  void SelectPen();
  void ReleasePen();
  void SelectFont(const Font* font);
  const BrushCache& Brushes() const { return brushes_; }

  void DrawPoint(Point point);
  void FillRect(const Rect& rect, std::uint8_t alpha);
  void FillSolidRect(const Rect& rect, ColorValue color, const Rect& clip);
  void FillRectClipped(const Rect& rect, ColorValue color, std::uint8_t alpha, const Rect& clip);
  void MoveTo(Point point);
  void LineTo(Point point);
  void DrawLine(Point a, Point b, const Rect& clip, bool includeEnd);
  void DrawFrame(const Rect& rect, ColorValue color, const Rect& clip);
  void DrawThickFrame(const Rect& rect, ColorValue color, const Rect& clip);
  bool IntersectClip(Rect& rect);

  int BeginBackBuffer(const Rect& rect);
  void EndBackBuffer(int ticket);
  bool BackBufferActive() const { return frontDc_ != nullptr; }

  // rect in device coordinates.
  void HideDragImageOver(const Rect& rect);

  void DrawBitmapAlpha(Point point, Bitmap& bitmap, std::uint8_t alpha);
  void DrawBitmapPart(Point point, Rect& clip, Bitmap& bitmap, std::uint8_t alpha);
  void DrawBitmapStretched(const Rect& destination, const Rect& clip, Bitmap& bitmap, std::uint8_t alpha);
  // origin in window coordinates: tiles of neighbouring areas join.
  void TileBitmap(const Rect& rect, Bitmap& bitmap, Point origin);
  void CopyToBitmap(Point point, Bitmap& bitmap);
  void DrawPie(const Rect& rect, Point radial1, Point radial2, ColorValue fillColor);

  std::int32_t TextWidth(const wchar_t* text, std::size_t length);
  PixelSize TextExtent(const wchar_t* text, std::size_t length);
  PixelSize MeasureWrappedText(const wchar_t* text, std::size_t length, std::int32_t maxWidth);
  void DrawTextNoClip(Point point, const wchar_t* text, std::size_t length);
  void DrawTextAt(Point point, const Rect& clip, const wchar_t* text, std::size_t length);
  void DrawText(const Rect& rect, const Rect& clip, std::uint32_t flags, const wchar_t* text, std::size_t length);
  void DrawWrappedText(const Rect& rect, const Rect& clip, const wchar_t* text, std::size_t length);

 private:
  void Reset();
  void SetSurface(PixelSize size, bool dib);
  Point ToDevice(Point point) const;
  Rect ToDevice(const Rect& rect) const;
  Rect ToWindow(const Rect& rect) const;
  // The drag-image check for a device rectangle, outside back buffers only.
  void BeforeDrawing(const Rect& deviceRect);
  void FillDevice(const Rect& deviceRect);
  bool EnsureScratchDc();
  void Blit(const Rect& deviceDestination, Bitmap& bitmap, Point source, PixelSize sourceSize, std::uint8_t alpha);
  void SelectClipRegionOn(void* dc, const Rect& surface);
  void ApplyTextColor();
  void DrawRing(const Rect& rect, ColorValue color, const Rect& clip, int thickness);

  void* dc_ = nullptr;
  bool memoryPainter_ = false;
  void* clipRegion_ = nullptr;
  void* scratchRegion_ = nullptr;
  void* bitmap_ = nullptr;
  void* previousBitmap_ = nullptr;
  std::uint8_t* surfacePixels_ = nullptr;
  Rect surfaceRect_;
  Rect widgetRect_;
  void* frontDc_ = nullptr;
  std::int32_t backBufferTicket_ = 0;
  void* scratchDc_ = nullptr;
  // The tile translucent fills blend from, made once a pass (a bitmap a
  // fill costs an allocation of the system's each time).
  void* alphaTile_ = nullptr;
  ColorValue color_ = 0;
  std::int32_t penColor_ = -1;
  std::int32_t brushColor_ = -1;
  std::int32_t textColor_ = -1;
  void* pen_ = nullptr;
  void* previousPen_ = nullptr;
  void* brush_ = nullptr;
  void* stockBlackBrush_ = nullptr;
  BrushCache brushes_;
  bool dragImageHidden_ = false;
};
