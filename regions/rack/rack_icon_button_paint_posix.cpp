// The host tree draws no buttons (its painter is the Windows one).
#include "regions/rack/rack_icon_button.h"

void RackIconButton::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}
