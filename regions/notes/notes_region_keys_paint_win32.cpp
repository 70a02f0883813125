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
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/tracks/drum_note_names.h"
#include "model/tracks/track.h"
#include "regions/notes/key_column_labels.h"
#include "regions/notes/note_colors.h"
#include "regions/notes/notes_region.h"

namespace {

constexpr ColorValue kWhite = 0xFFFFFF;
constexpr ColorValue kBlack = 0x000000;
constexpr std::uint8_t kKeyHighlightAlpha = 160;
constexpr int kHoverRowBlend = 64;

ColorValue Palette(int entry) { return ResolveThemeColor(ThemeColorRef(entry)); }

}  // namespace

void NotesRegion::PaintKeyHighlight(Painter& painter, const Rect& column) {
  if (hoverRow_ < 0 || hoverRow_ >= rows_.count) return;
  const int pitch = metrics_.Pitch();
  const int semitone = rows_.rowToNote[hoverRow_] % 12;
  // The octave's picture, B on top, placed so that the hover row is its key.
  const Point origin{keyColumnX_, (hoverRow_ + semitone - 11) * pitch - verticalScroll_ + 1};
  const ColorValue color = Palette(IsFocused() ? ThemePalette::kSelection : ThemePalette::kSecondSelection);
  for (const Rect& area : PianoKeyAreas(semitone))
    painter.FillRectClipped(ScaleKeyArea(area, origin, keyColumnWidth_, 12 * pitch), color, kKeyHighlightAlpha, column);
}

void NotesRegion::PaintPianoKeyboard(Painter& painter, const Rect& clip) {
  const int w = keyColumnWidth_;
  if (w < 1) return;
  const int contentBottom = ContentHeight() - verticalScroll_;
  Rect column{keyColumnX_, 0, w, std::min(RectRef().height, contentBottom)};
  if (!IntersectRect(column, clip)) return;
  const int contrast = Settings().keyboardContrast;
  const ColorValue white = contrast >= 100 ? kWhite : BlendColors(Palette(ThemePalette::kPanelBackground), kWhite, contrast * 255 / 100);
  const ColorValue gap = DarkenColor(white, 96);
  const int blackWidth = w * 204 / kOctaveImageWidth;
  const int pitch = metrics_.Pitch();
  painter.FillSolidRect(column, white, column);
  const int first = std::max(0, RowAtY(metrics_, verticalScroll_, column.y));
  for (int row = first; row < rows_.count; ++row) {
    const int y = row * pitch - verticalScroll_;
    if (y >= column.Bottom()) break;
    const int note = rows_.rowToNote[row];
    if (IsBlackKey(note)) {
      painter.FillSolidRect({keyColumnX_, y, blackWidth, pitch + 1}, kBlack, column);
      // The white key's line runs on past the black key's end.
      painter.FillSolidRect({keyColumnX_ + blackWidth, y + pitch / 2, w - blackWidth, 1}, gap, column);
    } else if (!IsBlackKey(note + 1)) {
      painter.FillSolidRect({keyColumnX_, y, w, 1}, gap, column);
    }
  }
  PaintKeyHighlight(painter, column);
  // With an outer track every row that has a name shows it; else the Cs
  // carry their octave.
  const Track* track = OuterTrack();
  const NoteMap* map = track != nullptr ? track->GetNoteMap() : nullptr;
  const bool perRow = track != nullptr;
  if (metrics_.rowHeight >= 8) {
    painter.SelectFont(GetEditorViewServices().normalFont);
    const int inset = w / 40;
    for (int row = first; row < rows_.count; ++row) {
      const int y = row * pitch - verticalScroll_;
      if (y >= column.Bottom()) break;
      const int note = rows_.rowToNote[row];
      const std::wstring label = perRow ? PianoKeyLabel(map != nullptr ? map->Entry(note) : nullptr, deviceNamesPresent_,
                                                        deviceNoteNames_[static_cast<std::size_t>(note)], note)
                                        : PianoKeyLabel(nullptr, false, {}, note);
      if (label.empty()) continue;
      const bool black = IsBlackKey(note);
      painter.SetColor(black ? kWhite : kBlack);
      painter.DrawText({keyColumnX_ + inset, y + 1, w - 2 * inset - 2, metrics_.rowHeight}, column,
                       (black ? 0 : kTextAlignRight) | kTextCenterVertically, label.c_str(), label.size());
    }
  }
  DrawEdgeShade(painter, kShadeLeft, column, column);
}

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
  const int textX = keyColumnX_ + m + (enableMode_ ? m + std::min(metrics_.rowHeight, button) : 0);
  painter.SelectFont(GetEditorViewServices().normalFont);
  const int first = std::max(0, RowAtY(metrics_, verticalScroll_, column.y));
  painter.FillSolidRect({column.x, first * pitch - verticalScroll_, column.width, 1}, separator, column);
  for (int row = first; row < rows_.count; ++row) {
    const int y = row * pitch - verticalScroll_;
    if (y >= column.Bottom()) break;
    const int note = rows_.rowToNote[row];
    if (row == hoverRow_)
      painter.FillSolidRect({keyColumnX_, y + 1, HeaderWidth() - keyColumnX_, metrics_.rowHeight},
                            BlendColors(panel, Palette(ThemePalette::kSelection), kHoverRowBlend), column);
    const KeyRow* keys = static_cast<std::size_t>(row) < keyRows_.size() ? keyRows_[row].get() : nullptr;
    const int textEnd = keys != nullptr && keys->ShowsSoloAndMute()
                            ? keyColumnX_ + keys->Button(KeyRowButton::kSolo).GetRect().x - 1
                            : keyColumnX_ + keyColumnWidth_;
    if (textEnd > textX) {
      const std::wstring name = DrumRowName(map != nullptr ? map->Entry(note) : nullptr, deviceNamesPresent_,
                                            deviceNoteNames_[static_cast<std::size_t>(note)], note);
      painter.SetColor(Palette(ThemePalette::kText));
      painter.DrawText({textX, y + 1, textEnd - textX, metrics_.rowHeight}, column, kTextCenterVertically,
                       name.c_str(), name.size());
    }
    painter.FillSolidRect({column.x, y + pitch, column.width, 1}, separator, column);
  }
}
