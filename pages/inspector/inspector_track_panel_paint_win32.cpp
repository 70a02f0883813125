// The track panel's header text, its readouts and the list's focus frame.
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/painter.h"
#include "model/tracks/track.h"
#include "pages/inspector/inspector_section_header.h"
#include "pages/inspector/inspector_track_panel.h"
#include "pages/inspector/track_inspector.h"

namespace {

constexpr ColorValue kPanelBackground = ThemeColorRef(ThemePalette::kPanelBackground);
constexpr ColorValue kText = ThemeColorRef(ThemePalette::kText);

}  // namespace

void InspectorTrackPanel::PaintOverButton(Painter& painter, DropDownButton& button, const Rect& clip) {
  const TrackInspector* inspector = Inspector();
  SectionHeaderText header;
  header.label = L"Track:";
  std::wstring name;
  if (inspector != nullptr) {
    header.font = inspector->TextFont();
    header.gap = ButtonSize() * 5 / 18;
    header.column = inspector->LabelColumnWidth();
  }
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (const Track* track = GetTrack()) name = track->GetDisplayName();
  }
  header.name = name;
  PaintSectionHeader(painter, button.Face(), clip, header);
}

void InspectorTrackPanel::Paint(Painter& painter, const Rect& clip) {
  const Rect r = RectRef();
  const ColorValue panel = ResolveThemeColor(kPanelBackground);
  painter.FillSolidRect({0, 0, r.width, r.height}, panel, clip);
  painter.FillSolidRect({0, 0, r.width, 1}, DarkenColor(panel, 16), clip);
  const TrackInspector* inspector = Inspector();
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  const Track* track = GetTrack();
  if (track != nullptr) {
    const ColorSetup& colors = TimelineColors();
    const bool dial = inspector != nullptr && inspector->Settings().controlType == RackControlType::kDial;
    const ColorValue fill = ResolveThemeColor(ShadeOf(ColorSetup::kPanelShades, 2));
    const ColorValue frame = ResolveThemeColor(ShadeOf(ColorSetup::kPanelShades, 1));
    for (int k = 0; k < kReadoutCount; ++k) {
      if (!placed_[static_cast<std::size_t>(k)]) continue;
      ParameterReadout& readout = readouts_[static_cast<std::size_t>(k)];
      painter.FillSolidRect(readout.rect, fill, clip);
      if (dial)
        readout.Draw(painter, hold, *track, fill, frame, ResolveThemeColor(kText), clip, colors);
      else
        readout.DrawCompact(painter, hold, *track, fill, frame, ResolveThemeColor(kText), clip, colors);
    }
  }
  if (list_.Parent() == this && list_.IsFocused()) {
    const Rect l = list_.RectRef();
    const ColorValue select = ResolveThemeColor(ThemeColorRef(ThemePalette::kSelection));
    const Rect frame{l.x - 2, l.y - 2, l.width + 4, l.height + 4};
    painter.FillSolidRect({frame.x, frame.y, frame.width, 2}, select, clip);
    painter.FillSolidRect({frame.x, frame.Bottom() - 2, frame.width, 2}, select, clip);
    painter.FillSolidRect({frame.x, frame.y, 2, frame.height}, select, clip);
    painter.FillSolidRect({frame.Right() - 2, frame.y, 2, frame.height}, select, clip);
  }
}
