#pragma once
// One row of the generic editor: a header naming a folder of parameters, or
// a plug-in parameter with its name, the plug-in's value text and a dial,
// edited by dragging like a knob (one begin/end edit bracket per drag, a
// right press takes it back, Ctrl-click restores the default).

#include <cstdint>

#include "core/refs/object_ref.h"
#include "gui/knobs/control_image.h"
#include "gui/widgets/widget.h"

class DatabaseObject;
class GenericEffectEditor;
class HostedDevice;
class Parameter;

class GenericParameterRow : public Widget {
 public:
  GenericParameterRow(GenericEffectEditor& editor, DatabaseObject& object);
  ~GenericParameterRow() override;

  void Paint(Painter& painter, const Rect& clip) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnCaptureLost() override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;

  // The parameter shown, or null for a header row (or once it has gone).
  Parameter* ShownParameter() const;
  DatabaseObject* Object() const;
  bool IsHeader() const { return ShownParameter() == nullptr; }
  bool IsDragging() const noexcept { return dragging_; }
  const ControlImage& Dial() const noexcept { return dial_; }

  // Places the dial for the row's size.
  void PlaceDial();
  // The dial's bounds, origin and value for the parameter and the plug-in's
  // value (continuous parameters in ten-thousandths, stepped ones in their
  // own range).
  std::int32_t SetDialRange(const Parameter& parameter, float value);

  bool compact = false;

 private:
  HostedDevice* Instance() const;
  std::int32_t PluginId() const;

  GenericEffectEditor& editor_;
  ObjectRef object_;
  bool dragging_ = false;
  std::int32_t parameterIndex_ = 0;
  float pressValue_ = 0.0f;
  ControlImage dial_;
};
