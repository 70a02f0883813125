// The host tree has no device contexts: the page is laid out but not drawn.
#include "app/guide/markdown_view.h"

void MarkdownView::Paint(Painter&, const Rect&) {}
