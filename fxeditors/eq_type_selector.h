#pragma once
// A band's type as the plug-in names it; a click (left or right) opens the
// band-type menu below it, Ctrl-click restores the default type.

#include "fxeditors/knob_control.h"

class EqTypeSelector : public KnobControl {
 public:
  EqTypeSelector() { showKnob = false; }

  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnRightUp(WidgetEvent& event) override;

  // The band-type menu below the selector; the choice sets the Type.
  void ShowMenu();

 private:
  bool leftPressed_ = false;
  bool rightPressed_ = false;
};
