#pragma once
// One parameter of a built-in editor's plug-in: a strip with a label, the
// plug-in's value text and a dial. A drag changes the value inside one
// begin/end edit bracket (1 % per 4 pixels right or up, 0.01 % per 2 pixels
// with Shift), a right press during the drag takes it back, Ctrl-click
// restores the default. The control keeps no copy of the value: its owner
// repaints it when the plug-in reports changes.

#include <cstdint>
#include <string>

#include "gui/knobs/control_image.h"
#include "gui/widgets/widget.h"

class EffectEditor;
class HostedDevice;

class KnobControl : public Widget {
 public:
  static constexpr std::int32_t kDialMaximum = 10000;

  KnobControl();

  // The owner, the parameter, its default and the dial's origin (in dial
  // units of 0..10000).
  void Setup(EffectEditor* owner, std::int32_t parameter, std::wstring label, float defaultValue,
             std::int32_t origin = 0);
  // Places the dial at the right end of the control: a square of its
  // height.
  void PlaceDial();

  void Paint(Painter& painter, const Rect& clip) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnCaptureLost() override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;

  // Sets the highlight; repaints when it changes.
  void SetActive(bool on);
  // Sets the faded texts; repaints when it changes.
  void SetDimmed(bool on);

  std::int32_t Parameter() const noexcept { return parameter_; }
  bool IsDragging() const noexcept { return dragging_; }
  bool IsActive() const noexcept { return active_; }
  bool IsDimmed() const noexcept { return dimmed_; }
  const std::wstring& Label() const noexcept { return label_; }
  const ControlImage& Dial() const noexcept { return dial_; }

  bool compact = false;
  bool showLabel = true;
  bool showKnob = true;

 protected:
  HostedDevice* Instance() const;
  EffectEditor* Owner() const noexcept { return owner_; }
  float DefaultValue() const noexcept { return defaultValue_; }
  // Ctrl-click: the default unless the value already is it.
  void ResetToDefault();
  // Ends a drag: through the capture loss when this control holds the
  // capture, directly otherwise.
  void EndDrag();

 private:
  EffectEditor* owner_ = nullptr;
  std::int32_t parameter_ = 0;
  std::wstring label_;
  float defaultValue_ = 0.0f;
  bool dimmed_ = false;
  bool active_ = false;
  bool dragging_ = false;
  float pressValue_ = 0.0f;
  ControlImage dial_;
};
