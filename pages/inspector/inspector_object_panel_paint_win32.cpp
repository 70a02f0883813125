// An object panel's header ("Device:" and the assigned object, faded when
// inherited) and its body.
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "model/objects/database_object.h"
#include "pages/inspector/inspector_object_panel.h"
#include "pages/inspector/track_inspector.h"

namespace {

constexpr ColorValue kPanelBackground = ThemeColorRef(ThemePalette::kPanelBackground);
constexpr ColorValue kText = ThemeColorRef(ThemePalette::kText);

}  // namespace

void InspectorObjectPanel::PaintOverButton(Painter& painter, DropDownButton& button, const Rect& clip) {
  const TrackInspector* inspector = Inspector();
  const std::int32_t g = (inspector != nullptr ? inspector->ButtonSize() : 21) * 5 / 18;
  const Rect face = button.Face();
  const Rect area{face.x + g, face.y, face.width - g, face.height};
  const ColorValue text = ResolveThemeColor(kText);
  const ColorValue panel = ResolveThemeColor(kPanelBackground);
  painter.SelectFont(inspector != nullptr ? inspector->TextFont() : nullptr);
  painter.SetColor(BlendColors(text, panel, 128));
  const std::wstring label = Label();
  painter.DrawText(area, clip, kTextCenterVertically, label.c_str(), label.size());
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  const DatabaseObject* assigned = Assigned();
  if (GetTrack() == nullptr || assigned == nullptr) return;
  const std::int32_t column = inspector != nullptr ? inspector->LabelColumnWidth() : 50;
  const std::wstring& name = assigned->GetName();
  painter.SetColor(IsInherited() ? BlendColors(text, panel, 192) : text);
  painter.DrawText({area.x + column, area.y, area.width - column, area.height}, clip, kTextCenterVertically,
                   name.c_str(), name.size());
}

void InspectorObjectPanel::Paint(Painter& painter, const Rect& clip) {
  const Rect r = RectRef();
  const ColorValue panel = ResolveThemeColor(kPanelBackground);
  painter.FillSolidRect({0, 0, r.width, r.height}, panel, clip);
  painter.FillSolidRect({0, 0, r.width, 1}, DarkenColor(panel, 16), clip);
}
