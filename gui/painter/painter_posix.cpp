// The host tree has no device contexts: a painter there draws nothing. It
// keeps its widget rectangle and clips only to the rectangles it is given,
// which is what widget trees need to run headless.
#include "gui/painter/painter.h"

Painter::~Painter() = default;

void Painter::Finish() {}

bool Painter::IntersectClip(Rect& rect) { return rect.width > 0 && rect.height > 0; }
