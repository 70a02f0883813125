// The event list's rows: the name, cut to fit, and for a knob parameter
// its value and the knob.
#include <algorithm>

#include "editor/view/timeline_services.h"
#include "gui/painter/painter.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "pages/inspector/inspector_event_list.h"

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
    text.width = std::max(0, valueRight - valueWidth - gap - text.x);
  }
  const std::wstring shown = CutWithDots(name, text.width, [this](const std::wstring& s) { return MeasureText(s); });
  painter.DrawText(text, clip, kTextCenterVertically, shown.c_str(), shown.size());
}
