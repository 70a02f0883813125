#pragma once
// The window procedure of every top-level window that is not a dialog
// (windows tree): messages become calls on the window object found in the
// window's user data, the idle step runs on WM_ENTERIDLE and the heartbeat's
// WM_APP, mouse input of other windows is dropped while modal dialogs run,
// the main window keeps the windows it owns in front of it (which Wine
// leaves to the program), and everything else goes to the default
// procedure.

#include <cstdint>

struct HWND__;

std::intptr_t TopLevelWindowProc(HWND__* hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

// The mouse, button and wheel messages of a window of the program (dialogs
// too): true when the message is one of them (handled or dropped by the
// modal guard: while modal dialogs run, only they get mouse input).
bool DispatchMouseMessage(class WindowBase& window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
