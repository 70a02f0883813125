// The host tree has no device contexts: the bubble paints nothing there.
#include "gui/hints/hint_bubble.h"

void HintBubble::Paint(Painter&, const Rect&) {}
