// The host tree has no device contexts: the Notes pane paints nothing.
#include "regions/notes/notes_region.h"

void NotesRegion::FillThemeRect(Painter&, LockToken&, int, int, const Rect&) {}
void NotesRegion::PaintLanes(Painter&, LockToken&, const Rect&, const Rect&) {}
void NotesRegion::DrawNote(Painter&, LockToken&, const NoteEvent&, const Rect&) {}
void NotesRegion::PaintNotes(Painter&, LockToken&, const Rect&) {}
void NotesRegion::PaintPianoKeyboard(Painter&, const Rect&) {}
void NotesRegion::PaintDrumNames(Painter&, const Rect&) {}
void NotesRegion::Paint(Painter&, const Rect&) {}
