#include "regions/channels/channel_lane.h"
// The host tree paints nothing.
void ChannelLane::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}
