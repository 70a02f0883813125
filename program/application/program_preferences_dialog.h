#pragma once
// The Preferences dialog over the program's application: the values it
// shows, read from the records that own them, and an apply carried out on
// those records in the dialog's order.

#include "dialogs/app/preferences_values.h"

class Application;
class WindowBase;

// Without owner: over the focused window, else the main window.
void ShowProgramPreferences(Application& app, WindowBase* owner, PreferencesStart start);

// What the dialog shows, and what its OK or Apply does with a plan: every
// changed folder takes effect at once.
PreferencesValues CurrentProgramPreferences(Application& app);
void ApplyProgramPreferences(Application& app, const PreferencesPlan& plan);
