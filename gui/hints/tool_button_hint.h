#pragma once
// What a tool button adds to its button: a hint bubble shown while the
// mouse hovers the button, and an attention pulse of the button's icon (a
// triangle between opacity 255 and 32 with a period of three seconds, on
// the application's 25 ms tick) that ends for good once the user hovers the
// button. The button forwards its shown and hover changes here.

#include <cstdint>

#include "core/signals/signal.h"
#include "gui/hints/hint_bubble.h"

class ToolButtonHint {
 public:
  static constexpr std::uint32_t kPulsePeriodMs = 3000;

  // iconAlpha is the button's icon opacity, which the pulse changes.
  ToolButtonHint(Widget& button, std::uint8_t& iconAlpha);
  ~ToolButtonHint();
  ToolButtonHint(const ToolButtonHint&) = delete;
  ToolButtonHint& operator=(const ToolButtonHint&) = delete;

  // Places the hint again while the button is hovered (after its text
  // changed); a hint that cannot be placed is detached.
  void ShowHint();
  void OnHoverChanged(bool entered);
  void OnShown(bool shown);
  // Starts or ends the pulse (from the present time).
  void SetPulsing(bool pulsing);
  bool IsPulsing() const { return pulsing_; }
  void OnPulseTick();
  // The icon opacity the pulse gives after elapsedMs.
  static std::uint8_t PulseAlpha(std::uint32_t elapsedMs);

  HintBubble hint;
  std::int32_t hintSide = kHintAbove;

 private:
  static void PulseTick(void* self) { static_cast<ToolButtonHint*>(self)->OnPulseTick(); }
  void Connect();
  void Disconnect();

  Widget& button_;
  std::uint8_t& iconAlpha_;
  bool pulsing_ = false;
  std::uint32_t pulseStart_ = 0;
  SignalCallback pulseCallback_{this, &ToolButtonHint::PulseTick};
};
