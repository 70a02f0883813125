// The host tree has no device contexts: the tile paints nothing there.
#include "pages/start/project_tile.h"

void ProjectTile::Paint(Painter&, const Rect&) {}
void ProjectTile::PaintOver(Painter&, const Rect&) {}
