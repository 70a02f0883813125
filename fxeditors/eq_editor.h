#pragma once
// The equaliser's editor: the response view always and, in a plug-in
// window large enough for them, six band strips below it (an enable
// button, the type and the Freq, Gain and Q knobs). It follows the plug-in
// through the instance's edited-parameters signal and compares the values
// with the ones it saw last, so only what changed is repainted.

#include <array>
#include <cstdint>

#include "core/signals/signal.h"
#include "devices/hosting/dialogs/effect_editor.h"
#include "fxeditors/eq_response_view.h"
#include "fxeditors/eq_type_selector.h"
#include "fxeditors/knob_control.h"
#include "gui/controls/button_control.h"

class EqEditor : public EffectEditor {
 public:
  static constexpr std::int32_t kElementId = 65778;  // fenwa.editor
  static constexpr std::int32_t kBandCount = 6;
  static constexpr std::int32_t kParameterCount = 30;

  EqEditor(HostedDevice* instance, Track& track, EffectEditorMode mode);
  ~EqEditor() override;

  void Layout(PixelSize available, bool fill, PixelSize fallback) override;
  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool HandleEvent(WidgetEvent& event) override;

  // Brings the controls up to the plug-in's values.
  void SyncFromParameters();
  // Highlights the knobs of the parameters the view drags.
  void UpdateHighlights();

  // The width and height below which the strips are left out.
  PixelSize MinimumFullSize() const;
  bool StripsShown() const { return types_[0].Parent() == this; }
  EqResponseView& View() { return view_; }
  ButtonControl& EnableButton(std::int32_t band) { return enable_[std::size_t(band)]; }
  EqTypeSelector& TypeSelector(std::int32_t band) { return types_[std::size_t(band)]; }
  KnobControl& FreqKnob(std::int32_t band) { return freq_[std::size_t(band)]; }
  KnobControl& GainKnob(std::int32_t band) { return gain_[std::size_t(band)]; }
  KnobControl& QKnob(std::int32_t band) { return q_[std::size_t(band)]; }

 private:
  static void HighlightThunk(void* owner) { static_cast<EqEditor*>(owner)->UpdateHighlights(); }
  static void ParametersThunk(void* owner);
  void PlaceStrips(std::int32_t width, std::int32_t height);
  void DetachStrips();
  void SetGainDimmed(std::int32_t band);
  void ToggleBand(std::int32_t band, bool solo);

  std::array<float, kParameterCount> cache_;
  std::array<ButtonControl, kBandCount> enable_;
  std::array<EqTypeSelector, kBandCount> types_;
  std::array<KnobControl, kBandCount> freq_;
  std::array<KnobControl, kBandCount> gain_;
  std::array<KnobControl, kBandCount> q_;
  EqResponseView view_;
  SignalCallback highlight_{this, &HighlightThunk};
  SignalCallback parameters_{this, &ParametersThunk};
  std::array<std::int32_t, 4> stripWidths_{};
};
