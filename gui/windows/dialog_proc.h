#pragma once
// The dialog procedure of windows made from dialog resources (windows
// tree): binds the dialog's controls when it starts, keeps its rectangles
// and shown state, routes control commands, notifications, owner drawing
// and edit colours to the window object, and unbinds the controls when the
// dialog goes. TRUE: handled; FALSE: left to the dialog manager.

#include <cstdint>

struct HWND__;

std::intptr_t DialogProc(HWND__* hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
