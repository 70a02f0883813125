/*
 * Builds the startup colours on the first call and shares them afterwards.
 */
#include "dialogs/properties/startup_colors.h"

const ColorSetup& StartupColors() {
  static const ColorSetup colors = [] {
    ColorSetup made;
    made.SetStartupDefaults();
    return made;
  }();
  return colors;
}
