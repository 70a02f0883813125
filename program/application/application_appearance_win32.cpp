// The application's appearance: the button size and the metric set derived
// from it, the four fonts, the colour setup's theme shades, the background
// texture and wallpaper, the control images, and the menu texts with their
// shortcuts.

#include <windows.h>

#include <algorithm>

#include "program/application/application.h"
#include "core/project_lock.h"
#include "core/system/system_info.h"
#include "gui/images/image_registry.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/views/list_metrics.h"
#include "gui/windows/window_manager.h"
#include "model/project/project.h"

namespace {

// The theme colours the appearance is made from: the panel background, the
// selection and the second selection.
constexpr ColorValue kPanelColor = ThemeColorRef(ThemePalette::kPanelBackground);
constexpr ColorValue kSelectionColor = ThemeColorRef(ThemePalette::kSelection);
constexpr ColorValue kSecondSelectionColor = ThemeColorRef(ThemePalette::kSecondSelection);
constexpr int kFullOpacity = 100;
constexpr int kFullRoundness = 100;

bool VistaOrLater() {
  const SystemInfo* info = CurrentSystemInfo();
  // When no system information is available, the answer is true, so UpdateFonts plans its fonts as
  // for Vista or later.
  return info == nullptr || info->windowsVistaOrLater;
}

}  // namespace

void Application::SetButtonSize(int size) {
  // Clamping comes before the comparison, so an out-of-range request that lands on the current
  // size changes nothing and posts nothing.
  const std::int32_t c = ClampButtonSize(size);
  if (c == metrics_.ButtonSize) return;
  DeriveButtonMetrics(metrics_, c);
  metricsSignal_.Post();
}

void Application::SetFontName(std::wstring_view name) {
  if (name == appearance_.FontName) return;
  appearance_.FontName = name;
  fonts_.ForgetHeights();
  metricsSignal_.Post();
}

void Application::SetFontScale(int scale) {
  if (scale == appearance_.FontScale) return;
  appearance_.FontScale = scale;
  metricsSignal_.Post();
}

// The order matters: PlanAppFonts reads the scale factor from metrics_ after DeriveFontMetrics has
// worked on it, and the row height is measured from font 1 only once the fonts have been updated.
void Application::UpdateFonts() {
  DeriveFontMetrics(metrics_, appearance_.FontScale);
  fonts_.Update(PlanAppFonts(metrics_.FontScaleFactor, appearance_.FontName, VistaOrLater()));
  metrics_.TextRowHeight = TextRowHeightFor(fonts_.Get(1).LineHeight());
  PublishListMetrics({metrics_.TextHeight, metrics_.Gap});
}

void Application::OnMetricsChanged() {
  // This pass works from the current members, so it already covers whatever the setters posted
  // before it; a post still waiting would only repeat the work.
  metricsSignal_.CancelPending();
  UpdateFonts();
  ProgramSkin().Rebuild(SkinAppearanceOf(metrics_));
  // Emitted after the fonts and the skin are rebuilt, so listeners lay themselves out with
  // finished metrics.
  MetricsChanged.Emit();
  // The toolkit's views hear of it through their windows.
  if (WindowManager* manager = CurrentWindowManager()) manager->BroadcastMetricsChanged();
}

void Application::ApplyAppearance() {
  // Read before the shades are rebuilt, because the texture test further down needs the old panel
  // colour to tell whether it changed.
  const ColorValue previousPanel = colors_.BaseColor(ColorSetup::kPanelShades);
  colors_.RebuildPaletteShades();
  if (ImageRegistry* registry = CurrentImageRegistry()) registry->RecolorProgramImages();
  ProgramSkin().Rebuild(SkinAppearanceOf(metrics_));
  RebuildControlImages();
  // An undyed texture that has its source is kept whatever the colours do. A dyed one is rendered
  // again only if the panel colour differs from the one read at the start.
  if (!backgrounds_.HasTextureSource() ||
      (backgrounds_.TextureDyed() && ResolveThemeColor(kPanelColor) != previousPanel))
    RebuildTexture();
  AppearanceChanged.Emit();
  RepaintShownWindows();
}

void Application::RebuildTexture() {
  backgrounds_.RebuildTexture(appearance_.TextureFile, appearance_.TextureDye, kPanelColor);
}

void Application::SetTexture(const std::wstring& path, bool dye) {
  if (path == appearance_.TextureFile && dye == appearance_.TextureDye) return;
  appearance_.TextureFile = path;
  appearance_.TextureDye = dye;
  // The source is dropped even if only the dye flag changed, so each accepted change starts again
  // from the file path.
  backgrounds_.FreeTextureSource();
  RebuildTexture();
  RepaintShownWindows();
}

void Application::SetWallpaper(const std::wstring& path) {
  if (path == appearance_.WallpaperFile) return;
  appearance_.WallpaperFile = path;
  backgrounds_.LoadWallpaper(path);
  RepaintShownWindows();
}

void Application::RebuildControlImages() {
  // The three colours in braces are passed as resolved values, while the last two arguments stay
  // theme references.
  controlImages_.Rebuild({ResolveThemeColor(kSelectionColor), colors_.BaseColor(ColorSetup::kPlayShades),
                          colors_.BaseColor(ColorSetup::kRecordShades)},
                         kSelectionColor, kSecondSelectionColor);
}

void Application::SetGuideFile(const std::wstring& path) {
  if (path != appearance_.GuideFile) appearance_.GuideFile = path;
}

void Application::SetButtonRoundness(int roundness) {
  // A request of 130 becomes 100; if the roundness is already 100, the next line returns without a
  // signal.
  roundness = std::clamp(roundness, 0, kFullRoundness);
  if (roundness == metrics_.ButtonRoundness) return;
  metrics_.ButtonRoundness = roundness;
  // The radius depends on both size and roundness, so it has to be derived again here although the
  // size is unchanged.
  metrics_.CornerRadius = CornerRadiusFor(metrics_.ButtonSize, roundness);
  MetricsChanged.Emit();
}

void Application::SetSliderKnobRoundness(int roundness) {
  roundness = std::clamp(roundness, 0, kFullRoundness);
  if (roundness == appearance_.SliderKnobRoundness) return;
  appearance_.SliderKnobRoundness = roundness;
  AppearanceChanged.Emit();
}

void Application::SetSliderKnobGlass(bool glass) {
  if (glass == appearance_.SliderKnobGlass) return;
  appearance_.SliderKnobGlass = glass;
  AppearanceChanged.Emit();
}

// Project pictures that are dyed or blended with the panel colour follow the
// theme; the views render them again when told.
void Application::OnAppearanceSettingsLoaded() {
  // Held for the whole loop, since it walks the open projects and replaces their images.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  for (Project* project : openProjects_.Projects()) {
    if (project->GetTimelineImagePath().empty()) continue;
    // An untinted picture at opacity 100 shows nothing of the panel colour and is skipped; at 99
    // it is blended, so it is rendered again.
    if (project->TintsTimelineImage() || project->GetTimelineImageOpacity() < kFullOpacity)
      project->RebuildTimelineImage();
  }
}

void Application::RepaintShownWindows() {
  WindowManager* manager = CurrentWindowManager();
  if (manager == nullptr) return;
  for (WindowBase* window = manager->Windows().First(); window != nullptr; window = manager->Windows().Next(window)) {
    const Rect& frame = window->FrameRect();
    if (!window->IsWindowShown() || window->Hwnd() == nullptr || frame.width <= 0 || frame.height <= 0) continue;
    // This only marks the whole client area for a later paint; FALSE keeps the background from
    // being erased first.
    InvalidateRect(static_cast<HWND>(window->Hwnd()), nullptr, FALSE);
  }
}

std::wstring Application::GetMenuText(int commandId) {
  const auto id = static_cast<std::uint32_t>(commandId);
  return MenuTextWithShortcut(catalogue_.GetText(id), shortcuts_, id);
}
