/*
 * Draws the Format pane through a Painter and measures text for its labels. Paint holds a shared
 * project lock while it lays down the background, the hover line, the header text, the labels with
 * their ranges and cursors, and last the frame. It runs PaintLabels twice, unselected labels
 * first, so that selected ones lie on top where labels overlap. The text meter selects the same
 * normal font as Paint, so measured widths fit the drawn text.
 */
#include <algorithm>
#include <cwchar>

#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/flag_shape.h"
#include "gui/painter/painter.h"
#include "model/events/event.h"
#include "model/events/event_texts.h"
#include "regions/format/format_text_meter.h"

namespace {

constexpr int kHeaderMargin = 8;  // right of the header text, two spacing units
constexpr std::int32_t kEmbeddedEditorId = 65688;

const FlagShades& ShadesOf(int set) { return TimelineColors().shadeSets[static_cast<std::size_t>(set)]; }

// The text's part of a label down to the pane's bottom, below the flag's
// strip: its body with a dark right edge and bottom row.
void FillLabelBody(Painter& painter, const FormatLabel& label, const FlagShades& shades, const Rect& clip) {
  const Rect& r = label.rect;
  const int top = r.y + FormatLabel::kStripRows;
  const int width = label.flagWidth;
  // The body needs a column between its two edge columns and a row between the strip and the
  // bottom row. A flag width of 3 is the smallest that leaves one column to fill.
  if (width < 3 || r.height <= FormatLabel::kStripRows + 1) return;
  // The fill leaves out the outer columns and the bottom row, which the dark lines below take. The
  // side lines start one row under the label's top.
  painter.FillSolidRect({r.x + 1, top, width - 2, r.Bottom() - top - 1}, ResolveThemeColor(shades[3]), clip);
  painter.FillSolidRect({r.x + width - 1, r.y + 1, 1, r.height - 1}, ResolveThemeColor(shades[1]), clip);
  painter.FillSolidRect({r.x, r.Bottom() - 1, width, 1}, ResolveThemeColor(shades[1]), clip);
  painter.FillSolidRect({r.x, r.y + 1, 1, r.height - 1}, ResolveThemeColor(shades[1]), clip);
}

}  // namespace

// The memory painter must be initialised before a font can be selected into it. It stays open
// until the destructor finishes it.
FormatRegion::TextMeter::TextMeter() : painter_(std::make_unique<Painter>()) {
  painter_->InitMemory();
  painter_->SelectFont(GetEditorViewServices().normalFont);
}

FormatRegion::TextMeter::~TextMeter() { painter_->Finish(); }

int FormatRegion::TextMeter::Width(const wchar_t* text, std::size_t length) { return painter_->TextWidth(text, length); }

void FormatRegion::Paint(Painter& painter, const Rect& clip) {
  // Held for the whole paint: the token is needed to reach the edited object, and PaintLabels
  // reads events through the labels' pointers.
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const EditorView* view = View();
  const int timelineSet = hovered_ ? ColorSetup::kTimelineLightShades : kTimelineSet;
  FillRangeBackground(painter, token, true, timelineSet, clip);
  if (hovered_ && view != nullptr && view->HoverTime() != EditorView::kNoTime) {
    // The pointer's time, as the other panes mark it.
    const ColorValue line = DarkenColor(ResolveThemeColor(ShadesOf(ColorSetup::kEditShades)[ColorSetup::kBaseShade]), 128);
    painter.FillSolidRect({view->TimeToX(view->HoverTime()), 0, 1, RectRef().height}, line, clip);
  }
  painter.SelectFont(GetEditorViewServices().normalFont);
  const int fontHeight = painter.TextExtent(L"X", 1).height;
  // Centres the text line, with one extra pixel in the sum when tempos are shown. A pane 24 high
  // with a 13 pixel font gives y 5, or 6 with tempos.
  const int textY = (RectRef().height - fontHeight + (ShowsTempo() ? 1 : 0)) / 2;
  const Rect area = TimeArea();
  // The header lies left of the time area, so it is skipped when the clip does not reach there.
  if (clip.x < area.x && header_[0] != L'\0') {
    painter.SetColor(ThemeColorRef(ThemePalette::kText));
    painter.DrawText({0, textY, area.x - kHeaderMargin, fontHeight}, clip, kTextAlignRight, header_,
                     std::wcslen(header_));
  }
  // Bounds the contents to the time area, so that a label scrolled partly out does not run into
  // the header.
  Rect visible = area;
  if (view != nullptr && view->GetEditedObject(token) != nullptr && IntersectRect(visible, clip)) {
    DrawLoopRange(painter, visible);
    // Stale labels are left out, while the ranges and cursors are still drawn.
    if (!labelsStale_) {
      const Widget* focus = view->FocusChild();
      // Selected labels get the main selection colours while the view has the focus in a child
      // other than the embedded editor or the mixer. Otherwise they get the second selection's
      // colours.
      const bool focusLook = view->IsFocused() && focus != nullptr && focus->id != kEmbeddedEditorId &&
                             focus->id != kMixerRegionId;
      for (const bool selectedPass : {false, true}) PaintLabels(painter, visible, selectedPass, focusLook, textY, fontHeight);
    }
    DrawSegmentRange(painter, visible);
    DrawCursors(painter, visible);
  }
  // Drawn last, over the contents, and also when there is no edited object.
  PaintTimeAreaFrame(painter, clip);
}

void FormatRegion::PaintLabels(Painter& painter, const Rect& clip, bool selectedPass, bool focusLook, int textY,
                               int fontHeight) {
  // focusLook matters in the selected pass alone; unselected labels look the same with or without
  // focus.
  const int set = !selectedPass ? ColorSetup::kPanelShades
                  : focusLook   ? ColorSetup::kSelectionShades
                                : ColorSetup::kSecondSelectionShades;
  const int textColor = !selectedPass ? ThemePalette::kText
                        : focusLook   ? ThemePalette::kSelectionText
                                      : ThemePalette::kSecondSelectionText;
  wchar_t text[kHeaderCapacity];
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    const FormatLabel& label = labels_[i];
    // Skips labels of the other pass, those wholly outside the clip and those hidden by other
    // labels. A label that ends exactly where the clip begins counts as outside.
    if (label.selected != selectedPass || label.rect.Right() <= clip.x || label.rect.x >= clip.Right() ||
        FormatLabelCovered(labels_, i))
      continue;
    const bool rangeMarker =
        label.event->Kind() == EventKind::Marker && (label.event->flags & event_flags::kPointShapeMask) != 0;
    const FlagShades& shades = ShadesOf(set);
    DrawFlag(painter, {label.rect, label.flagWidth, 1, rangeMarker ? label.endFlag : 0, false}, shades, clip);
    FillLabelBody(painter, label, shades, clip);
    // Stays 0 for an event that is neither a marker nor a tempo, which then shows its flag without
    // text.
    int length = 0;
    if (label.event->Kind() == EventKind::Marker) {
      const auto& marker = static_cast<const MarkerEvent&>(*label.event);
      length = CopyTextCut(marker.text, text, kHeaderCapacity);
    } else if (label.event->IsTempo()) {
      length = FormatTempoText(static_cast<const TempoEvent&>(*label.event), text, 257);
    }
    if (length <= 0) continue;
    painter.SetColor(ThemeColorRef(textColor));
    // Insets the text by 4 pixels on both sides, so a label 60 wide has 52 for its text.
    painter.DrawText({label.rect.x + 4, textY, label.rect.width - 8, fontHeight}, clip, 0, text,
                     static_cast<std::size_t>(length));
  }
}
