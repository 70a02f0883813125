#include "regions/mixer/mixer_region.h"
// The host tree paints nothing.
void MixerRegion::Paint(Painter&, const Rect&) {}
