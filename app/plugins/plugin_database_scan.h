#pragma once
// The scan of the plug-in database in the plug-in scan dialog: the dialog,
// titled with the given text, walks the folders and imports every plug-in
// into the database tree, over the owner window. True when it ran to its
// end. Windows tree only (the host tree has no dialogs). A project's own
// import ("Import Plugins from Folder...") makes the surround variants only
// when the project has a mapping wider than stereo.

#include <string>
#include <vector>

class DatabaseObject;
class WindowBase;

bool RunPluginDatabaseScan(DatabaseObject& database, const std::wstring& text, const std::vector<std::wstring>& folders,
                           WindowBase* owner, const std::wstring& logPath, const std::wstring& quarantinePath,
                           bool surroundVariants = true);
