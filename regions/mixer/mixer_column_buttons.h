#pragma once
// The buttons at the top of the Mixer pane's left column: the options
// button, and below it one joined group of five toggles ("Ed", "Fx", the
// new-effect slot, "So", "In") whose ends are longer by the corner size
// and carry the group's rounded ends. A toggle shows pressed while its
// strip section is on. The buttons are children of the pane; their clicks
// reach it as button events.

#include <array>
#include <cstddef>
#include <cstdint>

#include "editor/profiles/mixer_region_type.h"
#include "gui/controls/button_control.h"

class Font;

class MixerColumnButtons {
 public:
  static constexpr std::int32_t kOptionsButtonId = 65692;
  static constexpr std::size_t kToggleCount = 5;
  // The sections of the toggles, top to bottom.
  static constexpr std::array<MixerStripSection, kToggleCount> kToggleSections = {
      kShowEditor, kShowChain, kShowNewEffect, kShowSource, kShowInput};

  MixerColumnButtons();

  void Attach(Widget* parent);
  // Lays the buttons out from the top y of the column for button size B,
  // spacing S and corner size K; returns the y below the group.
  std::int32_t Layout(std::int32_t top, std::int32_t buttonSize, std::int32_t spacing, std::int32_t corner,
                      const Font* font);
  // The pressed look of the toggles; repaints the ones that changed.
  void ShowPressed(const MixerStripFlags& flags);

  // The command an event's sender (its data1) stands for: the options
  // button 0, a toggle its section's option command, any other sender -1.
  int CommandOf(std::uintptr_t sender) const noexcept;

  ButtonControl& Options() noexcept { return options_; }
  ButtonControl& Toggle(std::size_t index) noexcept { return toggles_[index]; }

 private:
  ButtonControl options_;
  std::array<ButtonControl, kToggleCount> toggles_;
};
