#pragma once
// The program's colour chooser (windows tree): the dialog of the
// "Color Dialog" window type, its first open instance when there is one,
// so that its custom colours and place carry over.

#include "gui/controls/theme_palette.h"

class WindowBase;

// Runs the chooser over the owner starting at the colour; true with the
// chosen colour in `color` on OK.
bool ChooseColorFor(WindowBase& owner, ColorValue& color);
