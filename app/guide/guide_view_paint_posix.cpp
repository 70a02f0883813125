// The host tree has no device contexts: the guide view draws nothing there.
#include "app/guide/guide_view.h"

void GuideHeaderPanel::Paint(Painter&, const Rect&) {}
void GuideView::Paint(Painter&, const Rect&) {}
void GuideView::PaintOver(Painter&, const Rect&) {}
