/*
 * Gives the pane's drawing methods empty bodies, so the class links where nothing is drawn.
 */
#include "regions/velocity/velocity_region.h"
// The host tree paints nothing.
void VelocityRegion::PaintBar(Painter&, LockToken&, const NoteEvent&, std::uint8_t, const Rect&) {}
void VelocityRegion::Paint(Painter&, const Rect&) {}
void VelocityRegion::DrawGrid(Painter&, LockToken&, int, int, const Rect&) {}
