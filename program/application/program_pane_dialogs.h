#pragma once
// The property dialogs the panes open in the program (windows tree):
// each built under the shared project lock and run with the lock
// released.

#include "dialogs/properties/pane_dialog_hooks.h"

// The program's Marker, Parameter Event and Tempo Event Properties and
// Track Tags.
PaneDialogHooks ProgramPaneDialogs();
