#pragma once
// What the project pages of a frame reach of the program: the File menu's
// project commands, shell drops, the New project panel's facts and the
// creation of a new project.

#include "pages/project/project_page_services.h"

class Application;
class FileMenuFacts;
class WindowBase;

ProjectPageServices ProgramPageServices(Application& application, WindowBase& window);
// The content and device lists' questions, dialogs and folders.
ObjectListServices ProgramObjectListServices(Application& application);
// The Device menu's questions, database and mapping updates.
DeviceMenuServices ProgramDeviceMenuServices(Application& application);
// Builds (rebuild) or updates the plug-in database in the scan dialog over
// the main window; true when the scan ran to its end.
bool UpdateProgramPluginDatabase(Application& application, bool rebuild);
// The program's answers for the grey rules of the File menus (pages and
// editors share them).
FileMenuFacts& ProgramFileMenuFacts(Application& application);
