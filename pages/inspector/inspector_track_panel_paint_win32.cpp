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

constexpr ColorValue kText = ThemeColorRef(ThemePalette::kText);

}  // namespace

// The display name is copied into a local string under the shared lock, and the lock is released
// before any drawing. With no inspector among the ancestors the font, gap and column keep their
// defaults; with no track the name stays empty. For a 21 pixel button the gap is 21 * 5 / 18 = 5
// in integer arithmetic.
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

// The section body is drawn before the lock is taken, and the readouts go on top of it. They read
// the track's values, so the shared lock is held from fetching the track to the last readout.
void InspectorTrackPanel::Paint(Painter& painter, const Rect& clip) {
  PaintSectionBody(painter, RectRef().width, RectRef().height, clip, *this, list_);
  const TrackInspector* inspector = Inspector();
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  const Track* track = GetTrack();
  if (track != nullptr) {
    const ColorSetup& colors = TimelineColors();
    // Without an inspector the control type is unknown, and the compact form is drawn.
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
}
