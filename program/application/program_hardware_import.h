#pragma once
// Import Hardware Definition... over the program's application: the user
// says in the Import Hardware Definition dialog how the files' mappings
// connect to the enabled interfaces, then they are imported.

#include <string>
#include <vector>

#include "core/refs/object_ref.h"

class Application;
class WindowBase;

// Nothing is imported when the dialog is cancelled.
void ImportHardwareDefinitionsAsked(Application& app, WindowBase& owner, const std::vector<std::wstring>& paths,
                                    const ObjectRef& project);
