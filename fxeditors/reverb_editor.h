#pragma once
// The reverb plug-in's editor: the room display, a column of 19 knobs in
// five titled groups and, when wide enough, a second column with the 16
// diffusion delays and the Tuning Pad; Copy, Paste and Swap exchange the
// whole parameter set with a clipboard all reverb editors share. Knobs
// without audible effect at the current levels are dimmed, the knobs of a
// marker dragged in the display highlighted.

#include <array>
#include <cstdint>

#include "core/signals/signal.h"
#include "devices/hosting/dialogs/effect_editor.h"
#include "fxeditors/knob_control.h"
#include "fxeditors/reverb_room_display.h"
#include "gui/bitmap/shared_ref.h"
#include "gui/controls/button_control.h"
#include "gui/images/generated_image.h"
#include "model/devices/own_effect_parameters.h"

using ReverbValues = std::array<float, kReverbParameterCount>;

// The process-wide set Copy fills and Paste and Swap apply; the first
// editor seeds it with the defaults.
ReverbValues& TheReverbClipboard();

class ReverbEditor : public EffectEditor {
 public:
  static constexpr std::int32_t kElementId = 65787;  // ambrel.editor
  static constexpr std::int32_t kPadId = 65821;      // ambrel.tuningpad
  static constexpr std::int32_t kKnobCount = static_cast<std::int32_t>(kReverbParameterCount);
  static constexpr std::int32_t kColumnKnobCount = 19;
  static constexpr std::int32_t kFirstDelay = 19;
  static constexpr std::int32_t kReflectionsLevel = 16;
  static constexpr std::int32_t kDiffusionLevel = 17;

  ReverbEditor(HostedDevice* instance, Track& track, EffectEditorMode mode);
  ~ReverbEditor() override;

  void Layout(PixelSize available, bool fill, PixelSize fallback) override;
  void OnShown(bool shown) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool HandleEvent(WidgetEvent& event) override;

  // Brings the knobs, the dimming and the display up to the plug-in's
  // values (the caller holds the project lock).
  void Refresh();
  // Highlights the knobs of the display's drag.
  void UpdateHighlights();
  // Proposes new diffusion delays (randomness a, strength b, each 0..1).
  void TuneDelays(float a, float b);

  // Layout 2: display, knobs and delays; 1: display and knobs; 0: the
  // knobs below the display.
  std::int32_t LayoutMode() const noexcept { return layoutMode_; }
  KnobControl& Knob(std::int32_t index) { return knobs_[std::size_t(index)]; }
  ReverbRoomDisplay& Display() { return display_; }
  Widget& TuningPad() { return pad_; }
  ButtonControl& CopyButton() { return copy_; }
  ButtonControl& PasteButton() { return paste_; }
  ButtonControl& SwapButton() { return swap_; }
  bool IsPadPressed() const noexcept { return padPressed_; }
  bool DelaysShown() const { return knobs_[kFirstDelay].Parent() == this; }
  bool ButtonsShown() const { return copy_.Parent() == this; }

 private:
  static void RefreshThunk(void* owner);
  static void HighlightThunk(void* owner) { static_cast<ReverbEditor*>(owner)->UpdateHighlights(); }
  void PlaceChildren();
  void PlaceButtons(std::int32_t columnX, std::int32_t columnWidth, std::int32_t y);
  void PlaceDelays(std::int32_t columnX);
  void DetachDelays();
  void UpdateDimming();
  void PressPad(Point point);
  void PaintGroup(Painter& painter, const Rect& clip, std::int32_t first, std::int32_t last, const wchar_t* title);
  void PaintHeader(Painter& painter, const Rect& clip, const Rect& bar, const wchar_t* title);

  ReverbValues cache_;
  std::int32_t layoutMode_ = 0;
  std::array<KnobControl, kReverbParameterCount> knobs_;
  ReverbRoomDisplay display_{*this};
  Widget pad_;
  ButtonControl copy_;
  ButtonControl paste_;
  ButtonControl swap_;
  // The glossy face behind the group titles, fetched when first painted.
  SharedRef<GeneratedImage> headerImage_;
  bool padPressed_ = false;
  bool monoInput_ = false;
  SignalCallback highlight_{this, &HighlightThunk};
  SignalCallback refresh_{this, &RefreshThunk};
};
