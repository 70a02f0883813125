// The host tree has no device contexts: the panel draws nothing there.
#include "pages/browser/file_browser_panel.h"

void FileBrowserPanel::Paint(Painter&, const Rect&) {}
void FileBrowserPanel::PaintEntryRow(Painter&, const FileEntry&, std::int32_t, bool, const Rect&, const Rect&) {}
