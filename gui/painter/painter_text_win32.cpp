// Painter: measuring and drawing single-line and word-wrapped text.
#include <windows.h>

#include <algorithm>

#include "gui/painter/painter.h"
#include "gui/painter/text_wrap.h"

namespace {

HDC TextDc(void* dc) { return static_cast<HDC>(dc); }

TextFitter FitterOn(HDC dc, const wchar_t* text) {
  return [dc, text](std::size_t start, std::size_t count, std::int32_t width) {
    TextFit fit;
    INT fitting = 0;
    SIZE size{};
    fit.ok = GetTextExtentExPointW(dc, text + start, static_cast<int>(count), width, &fitting, nullptr, &size) != 0;
    fit.fitting = fitting > 0 ? static_cast<std::size_t>(fitting) : 0;
    fit.width = size.cx;
    fit.height = size.cy;
    return fit;
  };
}

// One axis of a text box: aligned to the end (which wins over centring) it
// is just as long as the text; centred it starts half the free room in
// (truncated toward zero); either way it ends where the rectangle ends.
void AlignSpan(std::int32_t& start, std::int32_t& length, std::int32_t rectStart, std::int32_t rectLength,
               std::int32_t extent, bool toEnd, bool centre) {
  if (toEnd) {
    start = rectStart + rectLength - extent;
    length = extent;
  } else if (centre) {
    const std::int32_t shift = (rectLength - extent) / 2;
    start = rectStart + shift;
    length = rectLength - shift;
  }
}

}  // namespace

void Painter::ApplyTextColor() {
  if (textColor_ != static_cast<std::int32_t>(color_)) {
    SetTextColor(TextDc(dc_), color_);
    textColor_ = static_cast<std::int32_t>(color_);
  }
}

PixelSize Painter::TextExtent(const wchar_t* text, std::size_t length) {
  SIZE size{};
  if (dc_ == nullptr || text == nullptr || length == 0 ||
      GetTextExtentPoint32W(TextDc(dc_), text, static_cast<int>(length), &size) == 0)
    return {};
  return {size.cx, size.cy};
}

std::int32_t Painter::TextWidth(const wchar_t* text, std::size_t length) { return TextExtent(text, length).width; }

PixelSize Painter::MeasureWrappedText(const wchar_t* text, std::size_t length, std::int32_t maxWidth) {
  PixelSize result;
  if (dc_ == nullptr || text == nullptr) return result;
  BreakTextLines(text, length, maxWidth, FitterOn(TextDc(dc_), text),
                 [&](std::size_t start, std::size_t count, std::int32_t, const TextFit& rest, bool lastLine) {
                   const std::int32_t width = lastLine ? rest.width : TextWidth(text + start, count);
                   result.width = std::max(result.width, width);
                   result.height += rest.height;
                 });
  return result;
}

void Painter::DrawTextNoClip(Point point, const wchar_t* text, std::size_t length) {
  if (dc_ == nullptr || text == nullptr || length == 0) return;
  const Point d = ToDevice(point);
  const PixelSize extent = TextExtent(text, length);
  BeforeDrawing({d.x, d.y, extent.width, extent.height});
  ApplyTextColor();
  RECT box{d.x, d.y, d.x, d.y};
  ::DrawTextW(TextDc(dc_), text, static_cast<int>(length), &box, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
}

void Painter::DrawTextAt(Point point, const Rect& clip, const wchar_t* text, std::size_t length) {
  if (dc_ == nullptr || text == nullptr || length == 0) return;
  const Point d = ToDevice(point);
  const Rect c = ToDevice(clip);
  BeforeDrawing(c);
  ApplyTextColor();
  const RECT r{c.x, c.y, c.Right(), c.Bottom()};
  ExtTextOutW(TextDc(dc_), d.x, d.y, ETO_CLIPPED, &r, text, static_cast<UINT>(length), nullptr);
}

void Painter::DrawText(const Rect& rect, const Rect& clip, std::uint32_t flags, const wchar_t* text,
                       std::size_t length) {
  if ((flags & kTextWrapped) != 0) {
    DrawWrappedText(rect, clip, text, length);
    return;
  }
  if (text == nullptr || length == 0) return;
  Rect box = rect;
  if ((flags & (kTextCenterHorizontally | kTextAlignRight | kTextCenterVertically | kTextAlignBottom)) != 0) {
    const PixelSize extent = TextExtent(text, length);
    AlignSpan(box.x, box.width, rect.x, rect.width, extent.width, (flags & kTextAlignRight) != 0,
              (flags & kTextCenterHorizontally) != 0);
    AlignSpan(box.y, box.height, rect.y, rect.height, extent.height, (flags & kTextAlignBottom) != 0,
              (flags & kTextCenterVertically) != 0);
  }
  Rect visible = clip;
  if (!IntersectRect(visible, box)) return;
  DrawTextAt(box.Origin(), visible, text, length);
}

void Painter::DrawWrappedText(const Rect& rect, const Rect& clip, const wchar_t* text, std::size_t length) {
  if (dc_ == nullptr || text == nullptr || length == 0) return;
  BreakTextLines(text, length, rect.width, FitterOn(TextDc(dc_), text),
                 [&](std::size_t start, std::size_t count, std::int32_t top, const TextFit&, bool) {
                   DrawTextAt({rect.x, rect.y + top}, clip, text + start, count);
                 });
}
