#pragma once
// Wine's pointer clip (windows tree). Under Wine the pointer is clipped to
// a foreground window that covers the whole screen (the maximised frameless
// main window where the work area is the screen) by an X pointer grab on a
// clip window laid over the screen. While it lasts, every click goes to
// Wine, none to the window manager: the frames of the program's other
// windows (title bar, close and minimise buttons) take no clicks. A menu
// loop also takes the pointer grab for its tracking and ends it, and Wine
// keeps its clip window over the screen without the grab: from then on no
// click reaches any window at all. That happens after a popup menu, and
// after a dialog's keyboard menu loop (an Alt+letter that none of its
// controls takes runs the dialog's system menu for that letter).

#include <cstdint>

// Clips to a slightly smaller rectangle, then to none, so that Wine grabs
// again for the window in front when it fills the screen, or drops its
// clip. Nothing outside Wine, nor while the clip is not the whole screen.
void RenewPointerClip();

// The message a window posts itself when it is activated (WM_ACTIVATE):
// Wine makes it the foreground window after that message, and only then
// does the renewal drop the clip of the screen-filling main window.
inline constexpr unsigned kRenewPointerClipWhenActive = 0x8000 + 3;  // WM_APP + 3

// WM_ACTIVATE of a window other than the main window: posts the message.
void PostPointerClipRenewal(void* hwnd, std::uintptr_t activateWParam);
// The posted message: renews the clip while the window is still active.
void RenewPointerClipWhenActive(void* hwnd);
