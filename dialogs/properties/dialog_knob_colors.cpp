/*
 * Builds the startup colours on the first call and returns that same object afterwards.
 */
#include "dialogs/properties/dialog_knob_colors.h"

#include "gui/controls/color_setup.h"

const ColorSetup& DialogKnobColors() {
  static const ColorSetup colors = [] {
    ColorSetup made;
    made.SetStartupDefaults();
    return made;
  }();
  return colors;
}
