// The inspector's painting and its options menu.
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "gui/views/menu_button.h"
#include "gui/windows/popup_menu.h"
#include "pages/inspector/inspector_options_menu.h"
#include "pages/inspector/track_inspector.h"

namespace {

constexpr ColorValue kPanelBackground = ThemeColorRef(ThemePalette::kPanelBackground);
constexpr ColorValue kInspectorText = ThemeColorRef(ThemePalette::kText);
constexpr wchar_t kNoTrackText[] = L"No track selected.";

}  // namespace

void TrackInspector::Paint(Painter& painter, const Rect& clip) {
  const Rect page = RectRef();
  // Spacing follows the button size in whole pixels: a button of 18 gives 5, one of 36 gives 10.
  const std::int32_t g = ButtonSize() * 5 / 18;
  const std::int32_t top = layout_.topBar.Bottom();
  const ColorValue panel = ResolveThemeColor(kPanelBackground);
  painter.FillSolidRect(layout_.topBar, panel, clip);
  // The darker line takes the one pixel row directly below the top bar, so the body fill starts at
  // top + 1 to leave it visible.
  painter.FillSolidRect({0, top, page.width, 1}, DarkenColor(panel, 96), clip);
  painter.FillSolidRect({0, top + 1, page.width, page.height - top - 1}, panel, clip);
  // With a track present only the backgrounds are painted here; the hint below is for the empty
  // page.
  if (GetTrack() != nullptr) return;
  painter.SelectFont(services_.font);
  painter.SetColor(BlendColors(ResolveThemeColor(kInspectorText), panel, 128));
  // The array counts its terminating null, so one is taken off: 19 elements give 18 characters.
  painter.DrawTextAt({2 * g, top + 2 * g + 1}, clip, kNoTrackText, sizeof(kNoTrackText) / sizeof(wchar_t) - 1);
}

void TrackInspector::ShowOptionsMenu() {
  PopupMenu menu;
  BuildInspectorOptionsMenu(menu, settings_);
  if (const int chosen = MenuButton::ShowMenu(options_, menu); chosen != 0) ApplyOption(chosen);
}
