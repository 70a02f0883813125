#pragma once
// Paints a progress dialog (windows tree): the dialog face, the filled part
// of the bar in the highlight colour, the rest in the face colour a little
// darker, and a soft shadow inside the bar.

#include "dialogs/app/progress_bar.h"

class Painter;

void PaintProgressDialog(Painter& painter, const Rect& client, const ProgressBarFill& bar, const Rect& clip);
