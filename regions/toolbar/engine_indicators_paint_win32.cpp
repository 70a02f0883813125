/*
 * Paints both indicators from the state their Refresh left behind, without reading the engine
 * again. The performance indicator works out the rectangles of its halves, for two lines or one,
 * and lays down their tinted backgrounds before PaintHalf adds bar, label and number. The MIDI
 * indicator stacks its lit lamps and a socket symbol over a plain background, with ImageFor
 * keeping the scaled and coloured images between paints.
 */
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/controls/theme_palette.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "gui/skin/skin_image_ids.h"
#include "regions/toolbar/engine_indicators.h"
#include "regions/toolbar/readout_layout.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

constexpr int kReadoutShades = 0;
constexpr ColorValue kTextColor = 0x04000000;

ColorValue ReadoutShade(int n) { return ShadeOf(kReadoutShades, n - 3); }
ColorValue PlayShade(int n) { return ShadeOf(ColorSetup::kPlayShades, n - 3); }

// Where one load sits: its half of the indicator, the label's and the
// number's placing within it.
struct HalfPlace {
  Rect area;
  Rect text;
  std::uint32_t lineAlign;
};

void PaintHalf(Painter& painter, const Rect& clip, const HalfPlace& place, const LoadHalf& half, const wchar_t* label,
               ColorValue background) {
  const ColorValue overload = TimelineColors().overloadColor;
  const ColorValue play = PlayShade(3);
  const ColorValue text = ResolveThemeColor(kTextColor);
  // A half 60 wide at 50 percent gets a bar of 30; the division rounds down, so a small load in a
  // narrow half may draw no bar.
  const int length = place.area.width * half.percent / 100;
  if (length > 0)
    painter.FillSolidRect({place.area.x, place.area.y, length, place.area.height},
                          half.flash > 0 ? BlendColors(play, overload, half.flash) : play, clip);
  painter.SetColor(BlendColors(background, text, 64));
  painter.DrawText(place.text, clip, place.lineAlign, label, std::wcslen(label));
  const std::wstring number = std::to_wstring(half.percent);
  painter.SetColor(text);
  painter.DrawText(place.text, clip, place.lineAlign | kTextAlignRight, number.c_str(), number.size());
}

// A lamp or symbol image of the size and colour, made from its resource.
Bitmap& ImageFor(Bitmap& image, ColorValue& madeColor, std::uint32_t resource, PixelSize size, ColorValue color) {
  // A change of size or colour starts again from the resource, not from the scaled copy, so
  // repeated resizing does not add up its losses.
  if (image.IsEmpty() || image.Size().width != size.width || image.Size().height != size.height ||
      madeColor != color) {
    image.Release();
    image.LoadResource(resource);
    image.ScaleTo(size, kStandardBlur);
    // The colour goes in before the alpha is multiplied in, so that the premultiplied values
    // belong to the new colour.
    if (color != kNoTint) image.FillColor(color);
    image.PremultiplyAlpha();
    madeColor = color;
  }
  return image;
}

}  // namespace

void PerformanceIndicator::Paint(Painter& painter, const Rect& clip) {
  const int w = RectRef().width, h = RectRef().height;
  const ColorValue bg = ReadoutShade(5);
  const bool twoLines = IsTwoLineReadout(h, ToolbarTextHeight());
  const int a = mix_.Tint(), b = file_.Tint();
  const ColorValue overload = TimelineColors().overloadColor;
  const ColorValue mixBg = a != 0 ? BlendColors(bg, overload, a) : bg;
  const ColorValue fileBg = b != 0 ? BlendColors(bg, overload, b) : bg;
  HalfPlace mix, file;
  if (twoLines) {
    // With h = 40 and a text height of 14, the 12 spare rows give a margin of 4. Both texts share
    // the one band, Mix at its top and File at its bottom.
    const int margin = std::max(1, (h - 2 * ToolbarTextHeight()) / 3);
    const Rect band{4, margin, w - 8, h - 2 * margin};
    mix = {{0, 0, w, h / 2}, band, 0};
    file = {{0, h - h / 2, w, h / 2}, band, kTextAlignBottom};
    // An odd height leaves a middle row in neither half: at 33 the halves cover rows 0 to 15 and
    // 17 to 32, and row 16 is filled here.
    if (h % 2 != 0) painter.FillSolidRect({0, h / 2, w, 1}, bg, clip);
  } else {
    mix = {{0, 0, w / 2, h}, {4, 0, w / 2 - 8, h}, kTextCenterVertically};
    // At w = 101 the mix half takes columns 0 to 49, the divider column 50 and the file half
    // columns 51 to 100.
    file = {{w / 2 + 1, 0, w - w / 2 - 1, h}, {w / 2 + 5, 0, w - w / 2 - 9, h}, kTextCenterVertically};
  }
  painter.FillSolidRect(mix.area, mixBg, clip);
  painter.FillSolidRect(file.area, fileBg, clip);
  if (!twoLines) painter.FillSolidRect({w / 2, 0, 1, h}, ReadoutShade(3), clip);
  painter.SelectFont(GetToolbarServices().textFont);
  PaintHalf(painter, clip, mix, mix_, L"Mix", mixBg);
  PaintHalf(painter, clip, file, file_, L"File", fileBg);
  DrawEdgeShade(painter, 15, {0, 0, w, h}, clip);
}

void MidiIndicator::Paint(Painter& painter, const Rect& clip) {
  const PixelSize size{RectRef().width, RectRef().height};
  painter.FillSolidRect({0, 0, size.width, size.height}, ReadoutShade(5), clip);
  if (size.width > 0 && size.height > 0) {
    if (inputLit_)
      painter.DrawBitmapAlpha({0, 0}, ImageFor(inputLamp_.image, inputLamp_.color, kImageMidiInputLamp, size, PlayShade(4)),
                              255);
    if (outputLit_)
      painter.DrawBitmapAlpha(
          {0, 0}, ImageFor(outputLamp_.image, outputLamp_.color, kImageMidiOutputLamp, size, PlayShade(2)), 255);
    // An element of 30 by 20 gets a symbol of side 12, placed at (9, 4).
    const int side = std::max(1, std::min(size.width, size.height) * 3 / 5);
    Bitmap& symbol = ImageFor(symbol_.image, symbol_.color, kImageMidiSocket, {side, side}, ResolveThemeColor(kTextColor));
    painter.DrawBitmapAlpha({(size.width - side) / 2, (size.height - side) / 2}, symbol, 255);
  }
  DrawEdgeShade(painter, 15, {0, 0, size.width, size.height}, clip);
}
