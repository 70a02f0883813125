#pragma once
// The program's dialogs behind the project commands (windows tree): the
// prompts in the program's message box and the open-project file dialog.

#include <string>

class FolderSettings;
class WindowBase;
class WindowClassRecord;
struct UserPrompt;

// Runs the prompt with the warning icon over owner (the main window, or
// null); the id of the button pressed.
int RunUserPrompt(const UserPrompt& prompt, WindowBase* owner);

// "Open Project", starting in the project browse folder, which then
// becomes the folder the dialog ended in; empty when nothing was chosen.
std::wstring ChooseProjectFileToOpen(FolderSettings& folders, WindowClassRecord* dialogType, WindowBase* owner);
