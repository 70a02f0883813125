#pragma once
// The track properties dialogs the track commands open in the program
// (windows tree): the dialog of the kind, built on the copy under the
// shared project lock and run with the lock released.

#include "editor/tracks/track_windows.h"

// The answer of the dialog (1 for OK); 0 when the copy is gone.
int RunTrackPropertiesDialogInProgram(TrackPropertiesDialogKind kind, ObjectRef& copy, int focusIndex);
