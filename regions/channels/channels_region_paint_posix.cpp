#include "regions/channels/channels_region.h"
// The host tree paints nothing.
void ChannelsRegion::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}
void ChannelsRegion::PaintOver(Painter& /*painter*/, const Rect& /*clip*/) {}
void ChannelsRegion::FillThemeRect(Painter& /*painter*/, LockToken& /*token*/, int /*colorSet*/, int /*shade*/,
                                   const Rect& /*rect*/) {}
void ChannelsRegion::FillBackgroundPart(Painter& /*painter*/, int /*colorSet*/, int /*shade*/, int /*left*/,
                                        int /*right*/, const Rect& /*rect*/) {}
