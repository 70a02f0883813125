/*
 * These paint methods have empty bodies that ignore the painter and the clip, so calls to them
 * link and leave the picture untouched.
 */
#include "regions/mixer/mixer_strip.h"
// The host tree paints nothing.
void MixerStripHeader::Paint(Painter&, const Rect&) {}
void MixerStrip::Paint(Painter&, const Rect&) {}
void MixerStrip::PaintMeter(Painter&, const Rect&) {}
void MixerStrip::PaintPeakHold(Painter&, const Rect&) {}
void MixerStrip::PaintGainFader(Painter&, const Rect&) {}
void MixerStrip::PaintValueRow(Painter&, const Rect&) {}
void MixerStrip::PaintTitle(Painter&, const Rect&) {}
