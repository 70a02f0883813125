// The host tree has no text output: the key column paints nothing.
#include "regions/notes/notes_region.h"

void NotesRegion::PaintPianoKeyboard(Painter&, const Rect&) {}
void NotesRegion::PaintDrumNames(Painter&, const Rect&) {}
