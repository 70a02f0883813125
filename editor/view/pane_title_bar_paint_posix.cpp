#include "editor/view/pane_title_bar.h"

// The host tree has no device contexts: nothing is painted.
void PaintPaneTitleBar(Painter&, const PaneTitleBar&, const Rect&) {}
