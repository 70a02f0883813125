#pragma once
// Wine's pointer clip after a menu loop (windows tree). Under Wine the
// pointer is clipped to a foreground window that covers the whole screen
// without a caption (the program's maximised frameless windows keep their
// caption style for this reason; a plug-in's or a system dialog's window
// may not) by an X pointer grab on a clip window laid over the screen. A menu loop takes the
// pointer grab for its tracking and ends it, and Wine keeps its clip window
// over the screen without the grab: from then on no click reaches any
// window of the program. That happens after a popup menu, and after a
// dialog's keyboard menu loop (an Alt+letter that none of its controls
// takes runs the dialog's system menu for that letter).

// Clips to a slightly smaller rectangle, then to none, so that Wine grabs
// again for the window in front or drops its clip. Nothing outside Wine,
// nor while the clip is not the whole screen.
void RenewPointerClipAfterMenu();
