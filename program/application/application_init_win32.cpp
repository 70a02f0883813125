// Start-up: the groups of steps in their fixed order. The setup file is
// open from the window types on and saved (when a step changed it) before
// Init returns.

#include "program/application/application.h"
#include "core/setup/ini_file.h"
#include "storage/soundfiles/standard_sound_formats.h"

bool Application::Init() {
  if (!InitFolders()) return false;
  // The sound-file formats every import, take and cache read goes through.
  InstallStandardSoundFormats();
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
