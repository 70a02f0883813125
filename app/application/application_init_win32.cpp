// Start-up: the groups of steps in their fixed order. The setup file is
// open from the window types on and saved (when a step changed it) before
// Init returns.

#include "app/application/application.h"
#include "core/setup/ini_file.h"

bool Application::Init() {
  if (!InitFolders()) return false;
  InitWindowTypes();
  bool foldersExist = true;
  {
    IniFile setup(setupFilePath_);
    InitLook(setup);
    InitEngine(setup);
    InitRun(setup);
    foldersExist = UserFoldersExist();
  }
  if (!foldersExist) ReportMissingUserFolders();
  return true;
}
