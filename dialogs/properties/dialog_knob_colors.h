#pragma once
// The colours the dialogs' knobs draw their arcs in: the parameter colours
// the program starts with.

struct ColorSetup;

const ColorSetup& DialogKnobColors();
