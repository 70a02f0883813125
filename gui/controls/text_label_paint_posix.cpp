// The host tree has no device contexts: the label paints nothing there.
#include "gui/controls/text_label.h"

void TextLabel::Paint(Painter&, const Rect&) {}
