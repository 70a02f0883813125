#include "regions/mixer/mixer_strip_panel.h"
// The host tree paints nothing.
void MixerStripPanel::Paint(Painter&, const Rect&) {}
