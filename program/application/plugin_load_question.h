#pragma once
// The question before a project loads a plug-in file that the plug-in
// scan did not find: a message dialog (windows tree only).

#include <string>

bool AskToLoadUnscannedPlugin(const std::wstring& path);

// False while a modal dialog, a menu or a window move runs on this thread.
bool MayAskAboutPluginNow();
