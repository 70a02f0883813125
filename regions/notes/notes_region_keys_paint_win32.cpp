// The Notes pane's key column: the piano keys with their labels and the
// hover key, or the drum rows' names.
#include <algorithm>
#include <string>

#include "editor/profiles/notes_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "gui/skin/skin_image_ids.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/drum_note_names.h"
#include "model/tracks/track.h"
#include "regions/notes/key_column_labels.h"
#include "regions/notes/note_colors.h"
#include "regions/notes/notes_region.h"

namespace {

// A tint of white means untinted: KeyboardImage skips its multiplication for it, since value * 255
// / 255 changes nothing.
constexpr ColorValue kWhite = 0xFFFFFF;
constexpr ColorValue kBlack = 0x000000;
// Partly transparent (160 of 255), so the key's own picture still shows through the highlight.
constexpr std::uint8_t kKeyHighlightAlpha = 160;
constexpr int kHoverRowBlend = 64;

ColorValue Palette(int entry) { return ResolveThemeColor(ThemeColorRef(entry)); }

}  // namespace

// Returns the cached overlay for one key of the octave, building it on first use. It takes its
// size from keyboardImage_, so KeyboardImage must have run before it. The colour follows the
// focus, so gaining or losing focus makes the next call rebuild.
Bitmap& NotesRegion::KeyHighlightImage(int semitone) {
  const ColorValue color = Palette(IsFocused() ? ThemePalette::kSelection : ThemePalette::kSecondSelection);
  if (color != keyHighlightColor_) {
    // The colour is baked into the pixels, so a change makes the whole cache stale, not just the
    // image asked for.
    for (Bitmap& image : keyHighlightImages_) image.Release();
    keyHighlightColor_ = color;
  }
  Bitmap& image = keyHighlightImages_[static_cast<std::size_t>(semitone % 12)];
  // The size check catches overlays that were scaled for an earlier zoom or column width.
  if (image.width > 0 && image.Size() == keyboardImage_.Size()) return image;
  Bitmap octave;
  // The key is drawn at the fixed octave size that PianoKeyAreas measures in, then scaled with the
  // same blur as the keyboard picture so that the edges of both coincide.
  octave.Create({kOctaveImageWidth, kOctaveImageHeight}, 32, true);
  std::uint8_t* const* rows = octave.GetRows();
  for (const Rect& area : PianoKeyAreas(semitone))
    for (int y = area.y; rows != nullptr && y < area.Bottom(); ++y)
      for (int x = area.x; x < area.Right(); ++x) {
        std::uint8_t* pixel = rows[y] + 4 * x;
        pixel[0] = static_cast<std::uint8_t>(BlueOf(color));
        pixel[1] = static_cast<std::uint8_t>(GreenOf(color));
        pixel[2] = static_cast<std::uint8_t>(RedOf(color));
        pixel[3] = kKeyHighlightAlpha;
      }
  image.ScaleFrom(octave, keyboardImage_.Size(), kStandardBlur);
  // The pixels above hold plain colour beside their alpha, so the alpha is multiplied in once,
  // after the scaling.
  image.PremultiplyAlpha();
  return image;
}

// Lays the hover key's overlay on the tiled keyboard; it must follow KeyboardImage in the same
// paint. Example: hover row 20 holding an E (semitone 4) puts the octave's top at row 20 + 4 - 11
// = 13. That row is the B, and E lies seven rows below it, at row 20.
void NotesRegion::PaintKeyHighlight(Painter& painter, const Rect& column) {
  if (hoverRow_ < 0 || hoverRow_ >= rows_.count || keyboardImage_.width <= 0) return;
  const int semitone = rows_.rowToNote[hoverRow_] % 12;
  // The octave's picture, B on top, placed so that the hover row is its key.
  const Point origin{keyColumnX_, (hoverRow_ + semitone - 11) * metrics_.Pitch() - verticalScroll_ + 1};
  Rect clip = column;
  painter.DrawBitmapPart(origin, clip, KeyHighlightImage(semitone), 255);
}

// Returns the scaled and tinted octave, kept until the size or the tint changes.
// PaintPianoKeyboard asks for a height of twelve rows, so every zoom step or column resize builds
// it anew.
Bitmap& NotesRegion::KeyboardImage(PixelSize size, ColorValue tint) {
  if (keyboardImage_.Size() == size && keyboardTint_ == tint && keyboardImage_.width > 0) return keyboardImage_;
  keyboardTint_ = tint;
  // The highlights were made to fit the former picture; KeyHighlightImage makes them again on
  // demand.
  for (Bitmap& image : keyHighlightImages_) image.Release();
  Bitmap octave;
  octave.LoadResource(kImagePianoOctave);
  keyboardImage_.ScaleFrom(octave, size, kStandardBlur);
  // Below 24 bits a pixel has no three separate colour bytes to multiply, so such a picture stays
  // untinted.
  if (tint != kWhite && keyboardImage_.bitsPerPixel >= 24) {
    std::uint8_t* const* rows = keyboardImage_.GetRows();
    const int channels[3] = {BlueOf(tint), GreenOf(tint), RedOf(tint)};
    const int bytes = keyboardImage_.bitsPerPixel / 8;
    for (int y = 0; rows != nullptr && y < keyboardImage_.height; ++y)
      for (int x = 0; x < keyboardImage_.width; ++x)
        for (int c = 0; c < 3; ++c) {
          std::uint8_t& value = rows[y][bytes * x + c];
          // White parts take the tint itself and black stays black: a channel of 200 under a tint
          // channel of 128 becomes 200 * 128 / 255 = 100. A fourth byte, if there is one, is not
          // touched.
          value = static_cast<std::uint8_t>(value * channels[c] / 255);
        }
  }
  keyboardImage_.PremultiplyAlpha();
  return keyboardImage_;
}

// Paints in layers: the tiled octaves, the hover key, the labels, then the edge shade over them
// all.
void NotesRegion::PaintPianoKeyboard(Painter& painter, const Rect& clip) {
  const int w = keyColumnWidth_;
  if (w < 1 || rows_.count <= 0) return;
  // The pane's y where the rows end. It shortens the column when the content is lower than the
  // pane, so no keys appear below the last row.
  const int contentBottom = ContentHeight() - verticalScroll_;
  Rect column{keyColumnX_, 0, w, std::min(RectRef().height, contentBottom)};
  if (!IntersectRect(column, clip)) return;
  const int contrast = Settings().keyboardContrast;
  // The contrast is a percentage turned into a blend weight: 50 gives 127. From 100 on the picture
  // keeps its own colours.
  const ColorValue tint = contrast >= 100 ? kWhite : BlendColors(Palette(ThemePalette::kPanelBackground), kWhite, contrast * 255 / 100);
  const int pitch = metrics_.Pitch();
  const int octave = 12 * pitch;
  // Every row lines up with its key: the picture's C sits on the lowest
  // row's octave, tiled upward from eleven octaves above the content.
  const int lowest = rows_.rowToNote[rows_.count - 1];
  // The tile origin needs the widget's offset added, while the column rectangle is passed in the
  // pane's own coordinates.
  const Rect& widget = painter.WidgetRect();
  // Example with a pitch of 10, contentBottom at 1280 and note 0 in the lowest row: the origin is
  // 1280 - 1320 = -40, so a tile ends exactly at 1280. If the lowest note were an E, the tiles
  // would shift 40 pixels down, hiding its octave's C to D sharp below the content.
  const Point origin{keyColumnX_ + widget.x, contentBottom + (lowest % 12) * pitch - 11 * octave + widget.y};
  // KeyboardImage also refreshes keyboardImage_, which the highlight below measures itself by, so
  // the two calls cannot change places.
  painter.TileBitmap(column, KeyboardImage({w, octave}, tint), origin);
  const int first = std::max(0, RowAtY(metrics_, verticalScroll_, column.y));
  PaintKeyHighlight(painter, column);
  // With an outer track every row that has a name shows it; else the Cs
  // carry their octave.
  const Track* track = OuterTrack();
  const NoteMap* map = track != nullptr ? track->GetNoteMap() : nullptr;
  const bool perRow = track != nullptr;
  // Rows under 8 pixels are too low for text, so the keys stay without labels.
  if (metrics_.rowHeight >= 8) {
    painter.SelectFont(GetEditorViewServices().normalFont);
    const int inset = w / 40;
    for (int row = first; row < rows_.count; ++row) {
      const int y = row * pitch - verticalScroll_;
      // Rows run downward, so the first one below the column ends the loop.
      if (y >= column.Bottom()) break;
      const int note = rows_.rowToNote[row];
      const std::wstring label = perRow ? PianoKeyLabel(map != nullptr ? map->Entry(note) : nullptr, deviceNamesPresent_,
                                                        deviceNoteNames_[static_cast<std::size_t>(note)], note)
                                        : PianoKeyLabel(nullptr, false, {}, note);
      if (label.empty()) continue;
      const bool black = IsBlackKey(note);
      // Black keys carry white text from the left, white keys black text set to the right end.
      painter.SetColor(black ? kWhite : kBlack);
      painter.DrawText({keyColumnX_ + inset, y + 1, w - 2 * inset - 2, metrics_.rowHeight}, column,
                       (black ? 0u : static_cast<std::uint32_t>(kTextAlignRight)) | kTextCenterVertically, label.c_str(), label.size());
    }
  }
  DrawEdgeShade(painter, kShadeLeft, column, column);
}

// Paints the drum rows' names with a separator between rows, leaving room on the left for the
// enable button and on the right for solo and mute.
void NotesRegion::PaintDrumNames(Painter& painter, const Rect& clip) {
  if (rows_.count <= 0 || keyColumnWidth_ < 1) return;
  Rect column{keyColumnX_, 0, keyColumnWidth_, std::min(RectRef().height, ContentHeight() - verticalScroll_)};
  if (!IntersectRect(column, clip)) return;
  const ColorValue panel = ShadeOf(ColorSetup::kPanelShades, 0);
  const ColorValue separator = DarkenColor(panel, 64);
  const Track* track = OuterTrack();
  const NoteMap* map = track != nullptr ? track->GetNoteMap() : nullptr;
  const int pitch = metrics_.Pitch();
  const int button = ButtonSize();
  const int m = 5 * button / 18;
  // Example: a button size of 18 gives a margin m of 5. In enable mode with rows 14 pixels high,
  // the text starts at 5 + 5 + 14 = 24 from the column's left edge.
  const int textX = keyColumnX_ + m + (enableMode_ ? m + std::min(metrics_.rowHeight, button) : 0);
  painter.SelectFont(GetEditorViewServices().normalFont);
  const int first = std::max(0, RowAtY(metrics_, verticalScroll_, column.y));
  // The loop draws each row's lower line only, so the upper line of the first visible row is drawn
  // here.
  painter.FillSolidRect({column.x, first * pitch - verticalScroll_, column.width, 1}, separator, column);
  for (int row = first; row < rows_.count; ++row) {
    const int y = row * pitch - verticalScroll_;
    if (y >= column.Bottom()) break;
    const int note = rows_.rowToNote[row];
    if (row == hoverRow_)
      painter.FillSolidRect({keyColumnX_, y + 1, HeaderWidth() - keyColumnX_, metrics_.rowHeight},
                            BlendColors(panel, Palette(ThemePalette::kSelection), kHoverRowBlend), column);
    // keyRows_ may be shorter than the row list or hold empty entries; such a row simply has no
    // buttons.
    const KeyRow* keys = static_cast<std::size_t>(row) < keyRows_.size() ? keyRows_[row].get() : nullptr;
    // The name stops one pixel before the solo button. The button's rectangle is relative to the
    // key row, hence the added keyColumnX_.
    const int textEnd = keys != nullptr && keys->ShowsSoloAndMute()
                            ? keyColumnX_ + keys->Button(KeyRowButton::kSolo).GetRect().x - 1
                            : keyColumnX_ + keyColumnWidth_;
    // In a narrow column the buttons can leave no room, and then the name is skipped.
    if (textEnd > textX) {
      const std::wstring name = DrumRowName(map != nullptr ? map->Entry(note) : nullptr, deviceNamesPresent_,
                                            deviceNoteNames_[static_cast<std::size_t>(note)], note);
      painter.SetColor(Palette(ThemePalette::kText));
      painter.DrawText({textX, y + 1, textEnd - textX, metrics_.rowHeight}, column, kTextCenterVertically,
                       name.c_str(), name.size());
    }
    painter.FillSolidRect({column.x, y + pitch, column.width, 1}, separator, column);
  }
  DrawEdgeShade(painter, kShadeLeft, column, column);
}
