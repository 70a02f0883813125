// The host tree has no program windows: moves arrive one by one.
#include "regions/notes/notes_region.h"

bool NotesRegion::TakeNewestMove(bool, Point&) { return false; }
void NotesRegion::RehoverWindow() {}
