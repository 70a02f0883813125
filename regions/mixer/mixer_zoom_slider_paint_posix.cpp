#include "regions/mixer/mixer_zoom_slider.h"
// The host tree paints nothing.
void MixerZoomSlider::Paint(Painter&, const Rect&) {}
