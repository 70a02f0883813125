// The host tree has no device contexts: the view paints nothing there.
#include "pages/pictures/fading_image_view.h"

void FadingImageView::Paint(Painter&, const Rect&) {}
