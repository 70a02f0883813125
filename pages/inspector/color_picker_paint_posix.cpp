// The host tree draws no picker (its painter is the Windows one); the
// gradients are still made, for the tests.
#include "pages/inspector/color_picker.h"

void ColorPicker::Paint(Painter& /*painter*/, const Rect& /*clip*/) { UpdateBitmaps(); }
