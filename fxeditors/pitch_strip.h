#pragma once
// The pitch editor's transposition strip: the Pitch parameter as a bar from
// the centre on a scale of -12..+12 semitones with a tick per semitone. A
// press moves the pitch to the pressed semitone at once and a drag follows
// the pointer (whole semitones, continuous with Shift) in one edit bracket;
// a right press takes it back, Ctrl-click resets to no transposition.

#include <cstdint>

#include "gui/widgets/widget.h"

class EffectEditor;
class HostedDevice;

class PitchStrip : public Widget {
 public:
  static constexpr std::int32_t kParameter = 0;
  static constexpr std::int32_t kMinimum = -12;
  static constexpr std::int32_t kMaximum = 12;
  static constexpr std::int32_t kCentre = 0;

  explicit PitchStrip(EffectEditor& owner) : owner_(owner) {}

  void Paint(Painter& painter, const Rect& clip) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnCaptureLost() override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;

  bool IsDragging() const noexcept { return dragging_; }
  // The parameter value for a point x of the strip, snapped to whole
  // semitones when asked.
  static float ValueAt(std::int32_t x, std::int32_t width, bool snap);
  // The right end of the bar of a value (its left end is the centre).
  static std::int32_t BarEnd(std::int32_t width, float value);
  // The x of the tick of a semitone.
  static std::int32_t TickX(std::int32_t width, std::int32_t semitone);
  // The value gradient's entry for a value: 0 at the centre, 255 at the ends.
  static int GradientIndex(float value);

 private:
  HostedDevice* Instance() const;
  void Apply(std::int32_t x);

  EffectEditor& owner_;
  bool dragging_ = false;
  bool snap_ = true;
  float pressValue_ = 0.0f;
};
