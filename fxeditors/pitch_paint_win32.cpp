// Painting the pitch editor and its strip.
#include <algorithm>

#include "core/project_lock.h"
#include "devices/hosting/hosted_device.h"
#include "editor/view/timeline_services.h"
#include "fxeditors/pitch_editor.h"
#include "gui/controls/color_setup.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"

// The editor fills its whole area just in plug-in window mode. The darker rectangle behind the
// children reaches one pixel beyond them on each side and also shows through the gaps between
// them, which produces the frame and the separating lines.
void PitchEditor::Paint(Painter& painter, const Rect& clip) {
  const ColorValue background = ResolveThemeColor(backgroundColor);
  if (Mode() == EffectEditorMode::PluginWindow)
    painter.FillSolidRect({0, 0, RectRef().width, RectRef().height}, background, clip);
  const Rect& top = pitch_.RectRef();
  const Rect& bottom = mix_.RectRef();
  painter.FillSolidRect({top.x - 1, top.y - 1, top.width + 2, bottom.Bottom() - top.y + 2}, DarkenColor(background, 64),
                        clip);
}

void PitchStrip::Paint(Painter& painter, const Rect& clip) {
  const std::int32_t w = RectRef().width;
  const std::int32_t h = RectRef().height;
  const ColorValue background = ResolveThemeColor(owner_.backgroundColor);
  painter.FillSolidRect({0, 0, w, h}, DarkenColor(background, 32), clip);
  {
    // The lock covers just the reading and the bar; the ticks need no plug-in and are drawn
    // without an instance too.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (HostedDevice* instance = Instance()) {
      const float v = instance->GetParameter(kParameter);
      const std::int32_t centre = w / 2;
      const std::int32_t end = BarEnd(w, v);
      // Values below the centre put the end to its left, hence the sorting. Both edges are
      // included, so at width 100 the value 0.5 still leaves a bar one pixel wide at x 50.
      const std::int32_t left = std::min(centre, end);
      const std::int32_t right = std::max(centre, end);
      painter.FillSolidRect({left, 0, right - left + 1, h}, TimelineColors().GetParamColor(GradientIndex(v)), clip);
    }
  }
  // Drawn over the bar so the scale stays visible. The outermost semitones are left out because
  // their ticks would fall at -1 and w + 1, outside the strip.
  for (std::int32_t semitone = kMinimum + 1; semitone < kMaximum; ++semitone) {
    const std::int32_t x = TickX(w, semitone);
    if (semitone == kCentre)
      painter.FillSolidRect({x - 1, clip.y, 3, clip.height}, DarkenColor(background, 96), clip);
    else
      painter.FillSolidRect({x, clip.y, 1, clip.height}, DarkenColor(background, 64), clip);
  }
}
