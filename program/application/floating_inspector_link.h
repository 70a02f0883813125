#pragma once
// What a floating Inspector window follows: the main window's frame, its
// current project page's editor and the editors it lets go.

#include "pages/windows/page_windows.h"

class Application;

// Unlinked (default services, no editor) before the main window exists.
InspectorWindowLink FloatingInspectorLink(Application& app);
