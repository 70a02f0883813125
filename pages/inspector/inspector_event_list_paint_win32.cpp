// The event list's rows: the name, cut to fit, the stereo and length
// marks after it, and for a knob parameter its value and the knob.
#include <algorithm>

#include "editor/view/timeline_services.h"
#include "gui/painter/painter.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "pages/inspector/inspector_event_list.h"

// Lays the row out from the right: knob and value first, then the room for the marks, and the name
// gets what is left.
void InspectorEventList::PaintRow(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect,
                                  const Rect& clip) {
  ListControl::PaintRowBackground(painter, row, selected, rowRect, clip);
  const Event* event = EventAt(row);
  if (event == nullptr) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  ColorValue color = ThemeColorRef(ThemePalette::kText);
  if (selected) color = IsFocused() ? ThemeColorRef(ThemePalette::kSelectionText) : ThemeColorRef(ThemePalette::kSecondSelectionText);
  painter.SelectFont(font);
  painter.SetColor(ResolveThemeColor(color));
  Rect text{rowRect.x + 3, rowRect.y, rowRect.width - 6, rowRect.height - 1};
  const std::wstring name = EventRowText(*event);
  const Parameter* parameter = RowKnobParameter(*event);
  if (parameter != nullptr) {
    const Rect knob = KnobRect(row);
    ControlImage image;
    // A local image takes the row's range, so painting does not disturb the range that knob_ holds
    // for a running drag.
    image.color = knob_.color;
    const auto& param = static_cast<const ParamEvent&>(*event);
    const std::int32_t value = image.SetRange(*parameter, param.value);
    image.SetSize({knob.x + knob.width / 2, knob.y + knob.height / 2}, knob.width / 2);
    image.DrawFrame(painter, value, clip, TimelineColors());
    const std::wstring valueText = ParameterValueText(param.value, image.origin);
    const std::int32_t valueRight = knob.x - gap;
    const std::int32_t valueWidth = MeasureText(valueText);
    painter.DrawText({valueRight - valueWidth, text.y, valueWidth, text.height}, clip, kTextCenterVertically | kTextAlignRight,
                     valueText.c_str(), valueText.size());
    // With the knob at 180, a gap of 5, a value 21 wide and text starting at 3, the name gets 175
    // - 21 - 5 - 3 = 146.
    text.width = std::max(0, valueRight - valueWidth - gap - text.x);
  }
  // The marks take their room from the name's.
  const EventRowMarks marks = EventRowMarksOf(*event);
  // Icon 0 is for an unselected row, 1 for a selected row with focus and 2 for one without,
  // matching the three text colours above.
  const int variant = !selected ? 0 : IsFocused() ? 1 : 2;
  SkinBitmaps& skin = ProgramSkin();
  Bitmap* shownMarks[2] = {marks.stereo ? &skin.eventStereoIcon[variant] : nullptr,
                           marks.length ? &skin.eventLengthIcon[variant] : nullptr};
  std::int32_t marksWidth = 0;
  for (Bitmap* mark : shownMarks)
    if (mark != nullptr) marksWidth += mark->Size().width + 2;
  // Two marks of 10 pixels take 24, as each brings 2 pixels of spacing; the width stops at zero in
  // a narrow row.
  text.width = std::max(0, text.width - marksWidth);
  const std::wstring shown = CutWithDots(name, text.width, [this](const std::wstring& s) { return MeasureText(s); });
  painter.DrawText(text, clip, kTextCenterVertically, shown.c_str(), shown.size());
  // CutWithDots leaves a name uncut in very little room, so its measured width can exceed the box;
  // the smaller of the two keeps the marks in their reserved place.
  std::int32_t x = text.x + std::min(text.width, MeasureText(shown)) + 2;
  for (Bitmap* mark : shownMarks) {
    if (mark == nullptr) continue;
    const PixelSize size = mark->Size();
    Rect part = clip;
    painter.DrawBitmapPart({x, rowRect.y + (rowRect.height - size.height) / 2}, part, *mark, 255);
    x += size.width + 2;
  }
}
