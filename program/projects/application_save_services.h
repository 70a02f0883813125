#pragma once
// The project save commands' services as the running program offers them:
// the system's save file dialog over the main window, the message queue,
// the recent projects, the folder settings, the playback engine and the
// application's template lists.

#include "program/projects/project_save_services.h"

class Application;

// The save task runs on the calling thread until the "Saving File" dialog
// exists; editor placements are stored once plug-in editor windows exist.
ProjectSaveServices ApplicationSaveServices(Application& application);
