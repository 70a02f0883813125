/*
 * Shows version texts above a painted background with two pictures stacked in the area of a marker
 * control. The constructor binds the text controls, OnInitDialog scales the pictures and fills the
 * texts, and PaintBackground places the pair from the scaled heights.
 */
#include "dialogs/frame/about_dialog.h"

#include "app/platform/program_version_info.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"

namespace {

// Palette entry 16, the system's dialog colour, as the texts' own background.
constexpr ColorValue kBackground = ThemeColorRef(ThemePalette::kFirstSystemColor);
constexpr double kScaleBlur = 0.6;

// The image at the width, its height in proportion.
void LoadScaled(Bitmap& bitmap, std::uint32_t image, int width) {
  bitmap.LoadResource(image);
  bitmap.Realize();
  // An empty bitmap has no width to divide by below, and an area without width gives nothing to
  // scale to.
  if (bitmap.IsEmpty() || width <= 0) return;
  const PixelSize size = bitmap.Size();
  // A 400 by 200 picture in an area 300 wide becomes 300 by 150. The product is taken in 64 bits
  // so that it cannot overflow before the division.
  bitmap.ScaleTo({width, static_cast<int>(static_cast<long long>(width) * size.height / size.width)}, kScaleBlur);
}

}  // namespace

AboutDialog::AboutDialog(const ProgramVersionInfo* version) : ModalDialog(kResourceId), version_(version) {
  versionText_.Bind(*this, kVersionTextId, 0);
  copyrightText_.Bind(*this, kCopyrightTextId, 0);
}

bool AboutDialog::OnInitDialog() {
  Rect area;
  GetControlPosition(kPictureAreaId, area);
  LoadScaled(logo_, kLogoImage, area.width);
  LoadScaled(picture_, kPictureImage, area.width);
  const ProgramVersionInfo running;
  const ProgramVersionInfo& version = version_ != nullptr ? *version_ : running;
  versionText_.SetText(version.productVersion);
  copyrightText_.SetText(version.legalCopyright);
  return true;
}

void AboutDialog::PaintBackground(Painter& painter, const Rect& rect) {
  Rect client = rect;
  painter.FillSolidRect(client, kBackground, rect);
  Rect area;
  GetControlPosition(kPictureAreaId, area);
  const int h1 = logo_.Size().height;
  const int h2 = picture_.Size().height;
  // Centres both pictures and their gap as one block: heights 80 and 60 in an area 200 high at y
  // 10 leave 56 over, so the top is 10 + 28 = 38.
  const int top = area.y + (area.height - h1 - h2 - kPictureGap) / 2;
  Rect clip = rect;
  if (!logo_.IsEmpty()) painter.DrawBitmapPart({area.x, top}, clip, logo_, 255);
  // The second draw starts from the full rectangle again, whatever the first did with its clip.
  clip = rect;
  if (!picture_.IsEmpty()) painter.DrawBitmapPart({area.x, top + h1 + kPictureGap}, clip, picture_, 255);
}

bool ShowAboutDialog(WindowBase* owner) {
  AboutDialog dialog;
  return RunModalDialog(dialog, owner) != 0;
}
