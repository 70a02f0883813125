// The host tree has no painter that draws: a knob there is its colour
// under the class's mask, enough for the cache and the layouts to run.
#include "gui/knobs/control_image.h"
#include "gui/knobs/knob_image_cache.h"
#include "gui/skin/skin_bitmaps.h"

void RenderKnobImage(Bitmap& bitmap, const KnobImageKey& key, const ColorSetup& colors) {
  RenderKnobImageFrom(ProgramSkin(), bitmap, key, colors);
}

void RenderKnobImageFrom(SkinBitmaps& skin, Bitmap& bitmap, const KnobImageKey& key, const ColorSetup&) {
  const std::int32_t side = 2 * key.radius + 1;
  if (bitmap.width != side || bitmap.height != side || bitmap.bitsPerPixel != 32 || !bitmap.hasAlpha)
    bitmap.Create({side, side}, 32, true);
  bitmap.Fill(key.color);
  ApplyKnobMask(bitmap, skin.knobMasks[static_cast<std::size_t>(ControlImage::SizeClassOf(key.radius))]);
}
