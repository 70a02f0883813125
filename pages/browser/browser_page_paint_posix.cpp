// The host tree has no device contexts: the page draws nothing there.
#include "pages/browser/browser_page.h"

void BrowserPage::Paint(Painter&, const Rect&) {}
