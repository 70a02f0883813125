#pragma once
// The program's dialogs behind the project commands (windows tree): the
// prompts in the program's message box.

#include <string>

class WindowBase;
struct UserPrompt;

// Runs the prompt with the warning icon over owner (the main window, or
// null); the id of the button pressed.
int RunUserPrompt(const UserPrompt& prompt, WindowBase* owner);
