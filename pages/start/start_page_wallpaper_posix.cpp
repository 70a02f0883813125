// The host tree has no device contexts: the wallpaper is not drawn there.
#include "pages/start/start_page.h"

void StartPage::PaintWallpaper(Painter&, const Rect&, Bitmap&, const Rect&) {}
