#pragma once
// The browser page of a project window's Browser page and of the floating
// browser windows: the project's objects and the files on disk. It keeps
// its keys in the page's section.

#include "gui/widgets/widget.h"

class BrowserPage : public Widget {};
