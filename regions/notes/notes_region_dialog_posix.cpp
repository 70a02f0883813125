// The host tree has no dialogs.
#include "regions/notes/notes_region_dialog.h"

void RegisterNotesRegionDialog() {}
