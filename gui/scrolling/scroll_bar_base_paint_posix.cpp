// The host tree has no device contexts: the bar only keeps its skin current.
#include "gui/scrolling/scroll_bar_base.h"

void ScrollBarBase::Paint(Painter&, const Rect&) { EnsureSkin(); }
