/*
 * Keeps an undyed source beside the displayed texture, so each recolouring starts from the
 * original picture and not from an already dyed copy.
 */
#include "app/appearance/background_images.h"

#include "app/appearance/texture_dye.h"

namespace {

bool LargeEnough(const Bitmap& bitmap) {
  return bitmap.width >= kSmallestBackgroundSide && bitmap.height >= kSmallestBackgroundSide;
}

}  // namespace

void BackgroundImages::RebuildTexture(const std::wstring& textureFile, bool dye, ColorValue color) {
  // While a source is loaded, textureFile and dye are ignored; a change to either needs
  // FreeTextureSource first.
  if (source_.IsEmpty()) {
    // Assumes the built-in texture; only a usable file replaces this with the caller's choice.
    dyed_ = true;
    if (!textureFile.empty()) {
      source_.LoadFile(textureFile);
      if (LargeEnough(source_))
        dyed_ = dye;
      else
        source_.Release();
    }
    if (source_.IsEmpty()) source_.LoadResource(kImageBackgroundTexture);
    meanLightness_ = -1;
  }
  texture_.CopyFrom(source_);
  if (dyed_) {
    // Measured once per source, and only when dyeing needs it.
    if (meanLightness_ < 0) meanLightness_ = MeanLightness(source_);
    DyeWithColor(texture_, color, meanLightness_);
  }
  texture_.Fill(kNoTint);
}

void BackgroundImages::FreeTextureSource() {
  source_.Release();
  meanLightness_ = -1;
}

void BackgroundImages::LoadWallpaper(const std::wstring& path) {
  wallpaper_.Release();
  if (path.empty()) return;
  wallpaper_.LoadFile(path);
  if (!LargeEnough(wallpaper_)) wallpaper_.Release();
}
