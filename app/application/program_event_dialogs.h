#pragma once
// The event property dialogs the panes open in the program (windows
// tree): each built on its event under the shared project lock and run
// with the lock released.

#include "dialogs/properties/event_dialog_hooks.h"

// The program's Marker and Tempo Event Properties.
EventDialogHooks ProgramEventDialogs();
