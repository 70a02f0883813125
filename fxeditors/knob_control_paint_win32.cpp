/*
 * Draws a knob strip from back to front: background, label, value text and dial. Colours come from
 * the owner, or from the editor defaults when there is none, and the active state replaces them
 * with highlight colours. The value is read from the plug-in during painting, so without an
 * instance just the background and the label appear.
 */
#include "devices/hosting/dialogs/effect_editor.h"
#include "devices/hosting/hosted_device.h"
#include "editor/view/timeline_services.h"
#include "fxeditors/editor_text.h"
#include "fxeditors/effect_editor_services.h"
#include "fxeditors/knob_control.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"

void KnobControl::Paint(Painter& painter, const Rect& clip) {
  const std::int32_t w = RectRef().width;
  const std::int32_t h = RectRef().height;
  const ColorValue ownerBackground = owner_ != nullptr ? owner_->backgroundColor : EffectEditor::kDefaultBackground;
  const ColorValue ownerText = owner_ != nullptr ? owner_->textColor : EffectEditor::kDefaultText;
  const ColorValue background =
      active_ ? ResolveThemeColor(0x5000000) : DarkenColor(ResolveThemeColor(ownerBackground), 32);
  painter.FillSolidRect({0, 0, w, h}, background, clip);
  ColorValue text = active_ ? ResolveThemeColor(0x6000000) : ResolveThemeColor(ownerText);
  // Mixed with the background chosen above, so dimming works for the active and the normal colours
  // alike.
  if (dimmed_) text = BlendColors(text, background, 160);
  const std::int32_t spacing = TheEffectEditorServices().Spacing();
  // Beside a dial the texts stop short of its square: width 200, height 20 and spacing 4 leave 200
  // - 3 - 4 - 20 = 173 pixels.
  Rect area{3, 0, w - 5, h};
  if (compact)
    area = {3, 1, w - 5, h - 2};
  else if (showKnob)
    area.width = w - 3 - spacing - h;
  SelectEditorFont(painter);
  const std::uint32_t vertical = compact ? 0u : std::uint32_t(kTextCenterVertically);
  if (showLabel) DrawEditorText(painter, area, clip, vertical, label_, text);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  HostedDevice* instance = Instance();
  if (instance == nullptr) return;
  // A value standing alone is centred; next to a label or a dial it goes to the right, away from
  // the label's start.
  const std::uint32_t horizontal = showLabel || showKnob ? kTextAlignRight : kTextCenterHorizontally;
  DrawEditorText(painter, area, clip, horizontal | (compact ? std::uint32_t(kTextAlignBottom) : vertical),
                 ParameterValueText(*instance, parameter_), text);
  if (!showKnob) return;
  dial_.color = DarkenColor(background, 64);
  dial_.DrawFrame(painter,
                  static_cast<std::int32_t>(instance->GetParameter(parameter_) * static_cast<float>(dial_.maximum)),
                  clip, TimelineColors());
}
