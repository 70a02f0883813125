#pragma once
// The pitch plug-in's editor: the Pitch knob, the transposition strip and
// the Mix knob stacked. It follows the plug-in through the instance's
// edited-parameters signal and repaints only the controls whose value
// changed.

#include <array>
#include <cstdint>

#include "core/signals/signal.h"
#include "devices/hosting/dialogs/effect_editor.h"
#include "fxeditors/knob_control.h"
#include "fxeditors/pitch_strip.h"

class PitchEditor : public EffectEditor {
 public:
  static constexpr std::int32_t kElementId = 65784;  // tolvo.editor

  PitchEditor(HostedDevice* instance, Track& track, EffectEditorMode mode);
  ~PitchEditor() override;

  void Layout(PixelSize available, bool fill, PixelSize fallback) override;
  void OnShown(bool shown) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;

  // Repaints the controls whose parameter changed since the last look.
  void Refresh();
  std::int32_t MinimumHeight() const;

  KnobControl& PitchKnob() { return pitch_; }
  PitchStrip& Strip() { return strip_; }
  KnobControl& MixKnob() { return mix_; }

 private:
  static void RefreshThunk(void* owner);
  void PlaceChildren();

  std::array<float, 2> cache_{-1.0f, -1.0f};
  KnobControl pitch_;
  PitchStrip strip_{*this};
  KnobControl mix_;
  SignalCallback refresh_{this, &RefreshThunk};
};
