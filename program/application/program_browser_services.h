#pragma once
// What a browser page of the program reaches (windows tree): the engine
// for auditions, the Documents folder, the shell, the favourites, the drag,
// the fonts and metrics, the object lists' dialogs and the main window's
// frame. The project window frames and the floating Browser windows build
// their pages from the same services.

#include <cstdint>
#include <string_view>

#include "pages/browser/file_browser_services.h"
#include "pages/browser/object_browser_list.h"

class Application;

struct ProgramBrowserServices {
  FileBrowserServices files;
  ObjectBrowserServices objects;
};

ProgramBrowserServices MakeProgramBrowserServices(Application& application);

// Text widths in the program's body font.
std::int32_t ProgramBodyTextWidth(Application& application, std::wstring_view text);
