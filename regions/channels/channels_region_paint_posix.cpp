#include "regions/channels/channels_region.h"
// The host tree paints nothing.
void ChannelsRegion::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}
void ChannelsRegion::PaintOver(Painter& /*painter*/, const Rect& /*clip*/) {}
