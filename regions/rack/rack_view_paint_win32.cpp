// The rack's painting: each chain's background with the arrows between
// chains, a row move's mark, the hovered readout on the lighter shade, the
// chains' name headers and the readouts.
#include <algorithm>
#include <string>

#include "core/project_lock.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "model/tracks/track.h"
#include "regions/rack/rack_view.h"

namespace {

// This is a reference into the theme, not a colour, so each use goes through ResolveThemeColor
// first.
constexpr ColorValue kTextColor = ThemeColorRef(3);
// The readouts draw no frame.
constexpr ColorValue kNoFrame = 0xFFFFFFFF;

// Each channel is halved on its own and rounded down, so 255 becomes 127.
ColorValue Halved(ColorValue c) { return MakeColor(RedOf(c) / 2, GreenOf(c) / 2, BlueOf(c) / 2); }

// The arrow pointing up: lines 7, 5, 3 and 1 wide, the widest at `bottom`.
void PaintArrow(Painter& painter, int x, int bottom, ColorValue color, const Rect& clip) {
  for (int i = 0; i < 4; ++i) painter.FillRectClipped({x + i, bottom - i, 7 - 2 * i, 1}, color, 255, clip);
}

}  // namespace

// The shared lock is held for the whole paint because tracks are read throughout and the readouts
// need its token. The steps go from back to front, so each one covers the one before.
void RackView::Paint(Painter& painter, const Rect& clip) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (rowCount_ == 0) return;
  const int b = metrics_.buttonSize;
  const int l = options_.smallSize ? b * 14 / 18 : b;
  const int g = b * 5 / 18;
  const int r = l * metrics_.roundness / 700;
  // Centres the 7 pixel wide arrow on the buttons' column. With a button size of 18 and roundness
  // 0 it is 5 + (2 + 18 - 7) / 2 = 11, and with small buttons (l = 14) 5 + (2 + 14 - 7) / 2 = 9.
  const int arrowX = g + r + (l / 7 + r + l - 7) / 2;

  // 1. Chain backgrounds, each in its end row's colour.
  int chainTop = 0;
  for (int i = 0; i < rowCount_; ++i) {
    const Track* t = RowTrack(i);
    if (t == nullptr) break;
    // The last row closes its chain even when its track has a chain child, so the background
    // reaches the bottom of the view.
    const bool chainEnds = t->GetChainChild() == nullptr || i == rowCount_ - 1;
    if (!chainEnds) continue;
    const bool lastChain = i == rowCount_ - 1;
    const int bottom = lastChain ? RectRef().height : Row(i + 1).rect.y;
    const ColorValue color = ResolveThemeColor(Row(i).color);
    painter.FillRectClipped({0, chainTop, RectRef().width, bottom - chainTop}, color, 255, clip);
    // This arrow must come after the dark one of the chain above, which sits one pixel higher.
    // With the border at 100, the dark arrow fills rows 98 to 95 and this one rows 99 to 96, so a
    // dark rim is left around it.
    if (chainTop > 0) PaintArrow(painter, arrowX, chainTop - 1, color, clip);
    if (!lastChain) {
      const ColorValue dark = Halved(color);
      painter.FillRectClipped({0, bottom - 1, RectRef().width, 1}, dark, 255, clip);
      PaintArrow(painter, arrowX, bottom - 2, dark, clip);
    }
    chainTop = bottom;
  }

  // 2. A row move's or a drop's mark.
  Rect band, line;
  if (RowMoveMark(band, line) || DropMark(band, line)) {
    const ColorValue mark = ResolveThemeColor(kTextColor);
    painter.FillRectClipped(band, mark, 128, clip);
    // A row move that would change nothing gives a band but an empty line.
    if (line.height > 0) painter.FillRectClipped(line, mark, 64, clip);
  }

  // 3. Hover, headers and readouts.
  const ColorSetup& colors = TimelineColors();
  const Font* font = GetEditorViewServices().normalFont;
  for (int i = 0; i < rowCount_; ++i) {
    const Track* t = RowTrack(i);
    if (t == nullptr) break;
    RackRow& row = Row(i);
    if (row.header.height > 0) {
      // The header names the chain by its end track, whichever row carries the header.
      const Track* end = t;
      while (end->GetChainChild() != nullptr) end = end->GetChainChild();
      const std::wstring name = end->GetDisplayName();
      painter.SelectFont(font);
      painter.SetColor(ResolveThemeColor(kTextColor));
      Rect text{row.header.x + g, row.header.y, row.header.width - g, row.header.height};
      Rect textClip = clip;
      if (IntersectRect(textClip, row.header))
        painter.DrawText(text, textClip, kTextCenterVertically, name.c_str(), name.size());
    }
    for (int k = 0; k < kRackReadoutCount; ++k) {
      ParameterReadout* readout = row.readouts[static_cast<std::size_t>(k)].get();
      if (readout == nullptr) continue;
      // hoverReadout_ counts from 1 while k counts from 0.
      const bool hovered = hoverRow_ == i && hoverReadout_ == k + 1;
      const ColorValue background = ResolveThemeColor(hovered ? row.lightColor : row.color);
      // The other readouts need no fill, as the chain background from step 1 already lies under
      // them.
      if (hovered) painter.FillRectClipped(readout->rect, background, 255, clip);
      if (options_.controlType == 1)
        readout->Draw(painter, token, *t, background, kNoFrame, ResolveThemeColor(kTextColor), clip, colors);
      else
        readout->DrawCompact(painter, token, *t, background, kNoFrame, ResolveThemeColor(kTextColor), clip,
                             colors);
    }
  }
}
