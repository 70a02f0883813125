#pragma once
// The colour setup the program starts with, for the dialogs that draw
// knobs and curves in the program's parameter colours.

#include "gui/controls/color_setup.h"

const ColorSetup& StartupColors();
