// Renders a knob bitmap through a memory painter.
#include <windows.h>

#include "gui/knobs/control_image.h"
#include "gui/knobs/knob_arc.h"
#include "gui/knobs/knob_image_cache.h"
#include "gui/painter/painter.h"
#include "gui/skin/skin_bitmaps.h"

void RenderKnobImage(Bitmap& bitmap, const KnobImageKey& key, const ColorSetup& colors) {
  RenderKnobImageFrom(ProgramSkin(), bitmap, key, colors);
}

void RenderKnobImageFrom(SkinBitmaps& skin, Bitmap& bitmap, const KnobImageKey& key, const ColorSetup& colors) {
  const std::int32_t r = key.radius;
  const std::int32_t side = 2 * r + 1;
  const Rect all{0, 0, side, side};
  const std::size_t sizeClass = static_cast<std::size_t>(ControlImage::SizeClassOf(r));

  Painter painter;
  painter.InitMemory();
  painter.SetDibSize({side, side});
  painter.FillSolidRect(all, key.color, all);
  const KnobArc arc = ComputeKnobArc(r, key.steps, key.origin, key.value);
  if (arc.hasScale) {
    const ColorValue arcColor = ResolveThemeColor(colors.GetParamColor(arc.gradientIndex));
    if (arc.drawPie) {
      painter.SetColor(arcColor);
      painter.DrawPie({-1, -1, 2 * r + 3, 2 * r + 3}, arc.first, arc.second, arcColor);
    }
    painter.SetColor(0);
    painter.MoveTo({r, r});
    painter.LineTo(arc.pointer);
  }
  painter.DrawBitmapAlpha({0, 0}, skin.knobFaces[sizeClass], 255);

  if (bitmap.width != side || bitmap.height != side || bitmap.bitsPerPixel != 32 || !bitmap.hasAlpha)
    bitmap.Create({side, side}, 32, true);
  painter.CopyToBitmap({0, 0}, bitmap);
  painter.Finish();
  GdiFlush();
  ApplyKnobMask(bitmap, skin.knobMasks[sizeClass]);
}
