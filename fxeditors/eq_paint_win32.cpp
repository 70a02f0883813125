// Painting of the equaliser's editor, its response view and the curve plot.
#include <cmath>
#include <string>

#include "core/system/font.h"
#include "fxeditors/editor_text.h"
#include "fxeditors/effect_editor_services.h"
#include "fxeditors/eq_curve_plot.h"
#include "fxeditors/eq_editor.h"
#include "fxeditors/eq_response_view.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"

namespace {

constexpr ColorValue kBlack = 0x000000;
constexpr std::uint8_t kHandleAlpha = 160;

// Vertical bars from the zero row to each column's row, equal neighbours
// merged.
void DrawBars(Painter& painter, const Rect& clip, const EqCurvePlot& plot, const std::vector<std::int32_t>& rows,
              ColorValue color, std::uint8_t alpha) {
  // Bars hang from the 0 dB row, so boosts grow upwards from it and cuts downwards.
  const std::int32_t zero = plot.RowOfLevel(0.0f);
  std::int32_t start = 0;
  // Runs one step past the last column so that the final run is drawn too; the bounds test comes
  // first and keeps rows from being read there. Rows {5, 5, 7} with zero row 6 give one bar two
  // columns wide over rows 5..6 and one a single column wide over rows 6..7.
  for (std::int32_t c = 1; c <= plot.columns; ++c) {
    if (c < plot.columns && rows[std::size_t(c)] == rows[std::size_t(start)]) continue;
    const std::int32_t row = rows[std::size_t(start)];
    const std::int32_t top = std::min(row, zero);
    const std::int32_t bottom = std::max(row, zero);
    // The extra 1 keeps a column that lies on the zero row visible as a one-pixel line.
    painter.FillRectClipped({plot.x + start, plot.y + top, c - start, bottom - top + 1}, color, alpha, clip);
    start = c;
  }
}

void VerticalLine(Painter& painter, const Rect& clip, const EqCurvePlot& plot, float hz, std::uint8_t alpha) {
  // The fine grid asks for lines up to 90 kHz, so those beyond the plot are dropped here. The
  // lowest it asks for is 20 Hz, above the 15 Hz the axis starts at.
  if (hz > plot.highestFrequency) return;
  painter.FillRectClipped({plot.x + plot.ColumnOfFrequency(hz), plot.y, 1, plot.rows}, kBlack, alpha, clip);
}

}  // namespace

void EqCurvePlot::Draw(Painter& painter, const Rect& clip, ColorValue magnitudeColor, bool withPhase) const {
  if (columns <= 0 || rows <= 0) return;
  DrawBars(painter, clip, *this, magnitudeRows, magnitudeColor, 255);
  // Drawn after the magnitude but at a low alpha, so the bars below show through.
  if (withPhase) DrawBars(painter, clip, *this, phaseRows, 255, 32);
}

void EqCurvePlot::DrawGrid(Painter& painter, const Rect& clip, bool fineGrid) const {
  for (float decade = 100.0f; decade <= 10000.0f; decade *= 10.0f) VerticalLine(painter, clip, *this, decade, 64);
  if (fineGrid) {
    // Multiples 2..9 leave out the powers of ten, which the stronger lines above already cover.
    for (float decade = 10.0f; decade <= 10000.0f; decade *= 10.0f)
      for (int k = 2; k <= 9; ++k) VerticalLine(painter, clip, *this, decade * float(k), 32);
  }
  // The lines span the bands' gain range of -18..18 dB, not the plot's full 24 dB either way. The
  // 0 dB line is opaque, the others faint.
  for (int dB = -18; dB <= 18; dB += 6)
    painter.FillRectClipped({x, y + RowOfLevel(float(dB)), columns, 1}, kBlack, dB == 0 ? 255 : 32, clip);
}

void EqCurvePlot::DrawLabels(Painter& painter, const Rect& clip) const {
  if (columns < 180) return;
  const bool shortLabels = columns < 360;
  const wchar_t* labels[3][2] = {{L"100", L"100 Hz"}, {L"1k", L"1 kHz"}, {L"10k", L"10 kHz"}};
  const Font* font = TheEffectEditorServices().smallFont;
  painter.SelectFont(font != nullptr ? font : DefaultFont());
  float hz = 100.0f;
  for (auto& label : labels) {
    const std::wstring text = label[shortLabels ? 0 : 1];
    // Starts two pixels right of the grid line; the width passed below is what remains up to the
    // plot's right edge.
    const std::int32_t left = x + ColumnOfFrequency(hz) + 2;
    DrawEditorText(painter, {left, y, columns - (left - x), rows}, clip, kTextAlignBottom, text,
                   ResolveThemeColor(0x4000000));
    hz *= 10.0f;
  }
}

void EqResponseView::Paint(Painter& painter, const Rect& clip) {
  const Rect own{0, 0, RectRef().width, RectRef().height};
  const ColorValue background = ResolveThemeColor(owner_.backgroundColor);
  const ColorValue text = ResolveThemeColor(owner_.textColor);
  painter.FillSolidRect(own, DarkenColor(background, 32), clip);
  // The order matters: grid and labels go over the bars, the handles over those, and the edge
  // shade over everything.
  plot_.Draw(painter, clip, BlendColors(background, text, 128), phaseShown_);
  plot_.DrawGrid(painter, clip, fineGrid);
  plot_.DrawLabels(painter, clip);
  PaintHandles(painter, clip);
  DrawEdgeShade(painter, 15, own, clip);
}

void EqResponseView::PaintHandles(Painter& painter, const Rect& clip) const {
  const ColorValue text = ResolveThemeColor(owner_.textColor);
  for (std::int32_t b = 0; b < kBandCount; ++b) {
    const Point h = handles_[std::size_t(b)];
    // A negative x marks a band without a handle, which is how Refresh stores a disabled one.
    if (h.x < 0) continue;
    const bool dragged = b == dragBand_;
    const bool hovered = b == hovered_;
    // Views narrower than 64 pixels show only the dragged or hovered handle.
    if (!dragged && !hovered && RectRef().width < 64) continue;
    // Nine pixels centred on the handle, four to each side, the same reach as the double-click
    // test in OnLeftDown.
    const Rect marker{h.x - 4, h.y - 4, 9, 9};
    const ColorValue fill = dragged ? ResolveThemeColor(0x5000000) : hovered ? ResolveThemeColor(0x6000000) : text;
    painter.FillRectClipped(marker, kBlack, kHandleAlpha, clip);
    painter.FillRectClipped({marker.x + 1, marker.y + 1, 7, 7}, fill, kHandleAlpha, clip);
  }
}

void EqEditor::Paint(Painter& painter, const Rect& clip) {
  const ColorValue background = ResolveThemeColor(backgroundColor);
  painter.FillSolidRect({0, 0, RectRef().width, RectRef().height}, background, clip);
  if (!StripsShown()) return;
  const Rect first = types_[0].RectRef();
  const Rect last = q_[kBandCount - 1].RectRef();
  // One pixel larger than the strips on each side. Strips from x 30 to 400 give a width of 400 -
  // 30 + 2 = 372 starting at 29. The one-pixel gaps PlaceStrips leaves lie over this darker block.
  painter.FillSolidRect({first.x - 1, first.y - 1, last.x + last.width - first.x + 2, last.y + last.height - first.y + 2},
                        DarkenColor(background, 64), clip);
}
