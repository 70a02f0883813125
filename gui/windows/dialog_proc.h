#pragma once
// The dialog procedures (windows tree). DialogProc serves every window made
// from a dialog resource, modeless or modal: it binds the dialog's controls
// when it starts (a modal dialog is also placed over its owner and gets its
// caption), keeps its rectangles and shown state, routes painting, focus,
// keys, mouse input, control commands, notifications, owner drawing and
// edit colours to the window object, ends modal dialogs on their standard
// commands and unbinds the controls when the dialog goes. PageDialogProc
// serves the pages of a page set: placed over the tab's display area, its
// commands and drawing go to the window that owns the tab.
// TRUE: handled; FALSE: left to the dialog manager.

#include <cstdint>

struct HWND__;

std::intptr_t DialogProc(HWND__* hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t PageDialogProc(HWND__* hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
