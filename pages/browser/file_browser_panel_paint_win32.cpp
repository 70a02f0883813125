// Drawing the file browser's header (the shown folder's path, tinted red
// when the folder is missing) and the rows of its list.
#include <string>

#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "gui/skin/skin_bitmaps.h"
#include "pages/browser/file_browser_panel.h"

namespace {

constexpr ColorValue kPureRed = 0x0000FF;  // COLORREF order: blue, green, red
constexpr std::int32_t kMarkerGap = 4;
// The progress bar: 56 pixels in from the row's right end, 52 wide.
constexpr std::int32_t kProgressInset = 56;
constexpr std::int32_t kProgressWidth = 52;

// 0 is an unselected row, 1 a selected row in the focused list, 2 a selected row without the
// focus. The pin and expander pictures are indexed with it directly, the kind icons with it plus
// one.
int Variant(bool selected, bool focused) { return !selected ? 0 : (focused ? 1 : 2); }

void DrawPicture(Painter& painter, Point at, Bitmap& picture, const Rect& clip, std::uint8_t alpha = 255) {
  Rect part = clip;
  painter.DrawBitmapPart(at, part, picture, alpha);
}

}  // namespace

void FileBrowserPanel::Paint(Painter& painter, const Rect& clip) {
  const bool open = folderMenuOpen_;
  ColorValue background =
      ResolveThemeColor(ThemeColorRef(open ? ThemePalette::kSelection : ThemePalette::kListBackground));
  // Mixed in before the colour is used, so the hovered part and the faded text, both derived from
  // it, carry the red as well.
  if (!folderExists_) background = BlendColors(background, kPureRed, 128);
  painter.FillSolidRect(header_, background, clip);
  // An open menu turns the hover light off. The upper bound keeps an index beyond the measured
  // widths from being read.
  const bool hovered = !open && hoveredSegment_ >= 0 && hoveredSegment_ < std::int32_t(pathWidths_.size());
  // The hovered ancestor's part of the path: from the header's left to the
  // end of its text.
  const std::int32_t split = hovered ? header_.x + pathWidths_[std::size_t(hoveredSegment_)] : header_.x;
  // With the header at x 10 and widths {120, 70}, hovering segment 1 puts the split at 80, so the
  // first 70 pixels are lightened.
  if (hovered)
    painter.FillSolidRect({header_.x, header_.y, split - header_.x, header_.height},
                          AdjustColorLightness(background, 20), clip);
  SkinBitmaps& skin = ProgramSkin();
  const std::int32_t marker = MarkerWidth();
  // The root's mark is set for a used path that is not below the shown folder. The pin is as faint
  // here as on a used folder's row.
  if (tree_.Shown().used) {
    Bitmap& pin = skin.pin[open ? 1 : 0];
    DrawPicture(painter, {header_.x + kMarkerGap, header_.y + (header_.height - pin.height) / 2}, pin, clip, 64);
  }
  if (Bitmap* folder = skin.Get(kFileFolder, open ? 2 : 1))
    DrawPicture(painter, {header_.x + marker + 8, header_.y + (header_.height - folder->height) / 2}, *folder, clip);
  const ColorValue text =
      ResolveThemeColor(ThemeColorRef(open ? ThemePalette::kSelectionText : ThemePalette::kText));
  const Rect textRect = PathTextRect();
  painter.SelectFont(services_.font);
  const std::wstring& path = tree_.ShownPath();
  // Right of a hovered ancestor the rest of the path fades.
  const auto drawPart = [&](std::int32_t from, std::int32_t to, ColorValue color) {
    // The text is laid out in the whole textRect each time and only the clip differs, so the
    // letters of both passes fall on the same pixels and the colours meet exactly at the split.
    Rect part{from, textRect.y, to - from, textRect.height}, partClip;
    if (!IntersectRectangles(part, part, textRect) || !IntersectRectangles(partClip, part, clip)) return;
    painter.SetColor(color);
    painter.DrawText(textRect, partClip, kTextCenterVertically, path.c_str(), path.size());
  };
  if (hovered) {
    drawPart(textRect.x, split, text);
    drawPart(split, textRect.Right(), BlendColors(background, text, 64));
  } else {
    drawPart(textRect.x, textRect.Right(), text);
  }
  // Comes last so that the shade lies over the fills, the pictures and the text.
  DrawEdgeShade(painter, 15, header_, clip);
}

// Works from back to front: marker, tree lines, expander, icon, name, size, then the audition
// progress. The row's background is not filled here; its colour only goes under the expander and
// into the mixed colours.
void FileBrowserPanel::PaintEntryRow(Painter& painter, const FileEntry& entry, std::int32_t, bool selected,
                                     const Rect& rowRect, const Rect& clip) {
  const bool focused = list_.IsFocused();
  const ColorValue background = ResolveThemeColor(
      selected ? ThemeColorRef(focused ? ThemePalette::kSelection : ThemePalette::kSecondSelection)
               : ThemeColorRef(ThemePalette::kListBackground));
  const ColorValue text = ResolveThemeColor(
      selected ? ThemeColorRef(focused ? ThemePalette::kSelectionText : ThemePalette::kSecondSelectionText)
               : ThemeColorRef(ThemePalette::kText));
  const ColorValue line = BlendColors(text, background, 128);
  const int variant = Variant(selected, focused);
  SkinBitmaps& skin = ProgramSkin();
  const std::int32_t h = rowRect.height;
  // Left edge of the icon. Items of the shown folder have depth 1, so with a marker width of 24
  // and a row height of 20 they start at 52, and those one level deeper at 72.
  const std::int32_t x0 = rowRect.x + MarkerWidth() + h * entry.depth + 8;
  const std::int32_t middle = rowRect.y + h / 2;

  if (entry.used) {
    Bitmap& pin = skin.pin[std::size_t(variant)];
    DrawPicture(painter, {rowRect.x + kMarkerGap, rowRect.y + (h - pin.height) / 2}, pin, clip,
                entry.IsFolder() ? 64 : 255);
  }
  // Tree lines: the row's own level joins the icon; the levels above go on
  // where their entry has a later sibling.
  const std::int32_t own = x0 - h / 2;
  // The last child's vertical line stops at the row's middle, where the horizontal one turns to
  // the icon; with a later sibling it runs through to the next row.
  painter.FillSolidRect({own, rowRect.y, 1, entry.NextSibling() != nullptr ? h : h / 2}, line, clip);
  painter.FillSolidRect({own, middle, x0 - own, 1}, line, clip);
  std::int32_t level = 1;
  // Starts at the parent, one row height further left per level, and stops before the root, which
  // has no line of its own.
  for (const FileEntry* up = entry.parent; up != nullptr && up->parent != nullptr; up = up->parent, ++level)
    if (up->NextSibling() != nullptr) painter.FillSolidRect({own - level * h, rowRect.y, 1, h}, line, clip);

  // A folder not yet scanned gets an expander because its contents are unknown; once scanned, an
  // empty one loses it.
  if (entry.IsFolder() && (!entry.scanned || !entry.children.empty())) {
    Bitmap& glyph = (entry.expanded ? skin.ringArcB : skin.ringArcA)[std::size_t(variant)];
    const Rect box{x0 - h - 1 + (h - glyph.width) / 2, rowRect.y + (h - glyph.height) / 2, glyph.width, glyph.height};
    // Covers the tree lines already drawn through this spot, so it has to come after them and
    // before the glyph.
    painter.FillSolidRect(box, background, clip);
    DrawTintedEdgeShade(painter, 15, box, clip, background);
    DrawPicture(painter, {box.x, box.y}, glyph, clip);
  }

  if (Bitmap* icon = skin.Get(entry.kind, variant + 1)) {
    DrawPicture(painter, {x0, rowRect.y + (h - icon->height) / 2}, *icon, clip,
                entry.IsFolder() && !entry.scanned ? 128 : 255);
  } else {
    const std::int32_t inset = h / 6;
    painter.FillSolidRect({x0 + inset, rowRect.y + inset, h - 2 * inset, h - 2 * inset},
                          BlendColors(background, text, 32), clip);
  }

  const std::int32_t nameX = x0 + h + 4;
  // Right limit of the name and of the progress bar, so both move left when the size column is
  // shown.
  const std::int32_t end = rowRect.Right() - (sizeColumnShown_ ? sizeColumnWidth_ : 0);
  // In a narrow list the limit can lie left of the name's start; the width is then held at 0
  // rather than going negative.
  const Rect nameRect{nameX, rowRect.y, std::max(0, end - nameX), h};
  painter.SelectFont(services_.font);
  painter.SetColor(entry.kind == kFileOther ? line : text);
  Rect nameClip;
  if (IntersectRectangles(nameClip, nameRect, clip))
    painter.DrawText(nameRect, nameClip, kTextCenterVertically, entry.name.c_str(), entry.name.size());
  if (sizeColumnShown_ && !entry.IsFolder()) {
    const std::wstring size = FileSizeText(entry.size);
    const Rect column{end, rowRect.y, sizeColumnWidth_ - 4, h};
    Rect columnClip;
    if (IntersectRectangles(columnClip, column, clip))
      painter.DrawText(column, columnClip, kTextAlignRight | kTextCenterVertically, size.c_str(), size.size());
  }

  // Compared by address, so one entry at most gets the bar, and none does when no entry is
  // auditioned.
  if (&entry != audition_.Entry()) return;
  const Rect frame{end - kProgressInset, rowRect.y + 3, kProgressWidth, h - 6};
  painter.DrawFrame(frame, text, clip);
  // Starts one pixel inside the frame on the left, top and bottom. Progress() is used directly as
  // a width in pixels, and the frame leaves 50 of them inside.
  painter.FillRectClipped({frame.x + 1, rowRect.y + 4, audition_.Progress(), h - 8}, text, 128, clip);
}
