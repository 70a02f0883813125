#pragma once
// Paints a progress dialog (windows tree): the dialog face, the filled part
// of the bar in the highlight colour, the rest in the face colour a little
// darker, and a soft shadow inside the bar.

#include "dialogs/app/progress_bar.h"

class Painter;
class WindowBase;

void PaintProgressDialog(Painter& painter, const Rect& client, const ProgressBarFill& bar, const Rect& clip);
// The same for a bar whose filled width is known in pixels (a bar of width
// 0 is not painted).
void PaintProgressDialog(Painter& painter, const Rect& client, const Rect& bar, int filledPixels, const Rect& clip);
// Repaints the bar at once, with the queued signals held back meanwhile;
// false when there is no window or no bar to repaint.
bool RepaintProgressBar(WindowBase& window, const ProgressBarFill& bar);
// Repaints what is invalid of the window at once, likewise.
void RepaintWithSignalsHeld(WindowBase& window);
