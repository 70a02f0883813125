#pragma once
// The images views tile or stretch behind their panels: the background
// texture (a copy of its source, dyed with the theme colour or not) and the
// wallpaper. A texture file that cannot be read or is smaller than 32 x 32
// gives way to the built-in texture, which is always dyed; such a wallpaper
// gives none. GUI thread only.

#include <cstdint>
#include <string>

#include "gui/bitmap/bitmap.h"

// The built-in background texture (RCDATA, PNG).
inline constexpr std::uint32_t kImageBackgroundTexture = 615;
// Smaller pictures are not used as texture or wallpaper.
inline constexpr std::int32_t kSmallestBackgroundSide = 32;

class BackgroundImages {
 public:
  // Loads the source when none is loaded (the file, else the built-in
  // texture), then makes the texture a copy of it, dyed with color when
  // dyeing applies, and opaque.
  void RebuildTexture(const std::wstring& textureFile, bool dye, ColorValue color);
  // The next RebuildTexture loads the source again.
  void FreeTextureSource();
  // The wallpaper from the file; none for an empty path or an unusable
  // picture.
  void LoadWallpaper(const std::wstring& path);

  bool HasTextureSource() const { return !source_.IsEmpty(); }
  bool TextureDyed() const { return dyed_; }
  Bitmap& Texture() { return texture_; }
  Bitmap& Wallpaper() { return wallpaper_; }

 private:
  Bitmap source_;
  Bitmap texture_;
  Bitmap wallpaper_;
  bool dyed_ = false;
  int meanLightness_ = -1;  // of the source; -1 not computed
};
