#pragma once
// What the guide view is sized and drawn with, from the application: the
// metrics that follow the button size, the body and heading fonts with
// their wrapped-text measure, the background texture, the panel colour, the
// lock button's images and the signal by which the metrics announce a
// change.

#include <cstdint>
#include <string_view>

#include "app/appearance/app_metrics.h"
#include "app/guide/markdown_layout.h"
#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"

class Bitmap;
class Font;
class Signal;

class GuideLook {
 public:
  virtual ~GuideLook() = default;

  virtual const AppMetrics& Metrics() const = 0;
  // The font behind a markdown font (null: the toolkit's default).
  virtual const Font* FontFor(MarkdownFont font) const = 0;
  virtual std::int32_t LineHeight(MarkdownFont font) const = 0;
  virtual PixelSize MeasureWrapped(MarkdownFont font, std::wstring_view text, std::int32_t width) const = 0;
  // Null without a texture.
  virtual Bitmap* Texture() const = 0;
  // The panel background: the middle colour of the first shade set.
  virtual ColorValue PanelBackground() const = 0;
  // The lock button's icon, normal and highlighted (null: none).
  virtual Bitmap* LockImage(bool highlighted) const = 0;
  // Emitted after the metrics and fonts changed; null without one.
  virtual Signal* MetricsChanged() = 0;
};
