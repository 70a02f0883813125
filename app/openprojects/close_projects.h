#pragma once
// Closing projects after the user had the chance to save them: one project
// with the unsaved-changes prompt, or every open project, asked about one
// by one and closed only once every answer is in. GUI thread only.

#include <string>
#include <string_view>
#include <vector>

class ObjectRef;
class Project;

// True when the caller may go on (nothing to save, saved or discarded; with
// close set the project is then closed); false when the user cancelled or
// the save failed, and the project stays open.
bool CloseProjectWithPrompt(ObjectRef& project, bool storeDeviceStates, bool close, bool exiting,
                            bool saveWithoutAsking);
// True when every open project was closed; false leaves them all open.
bool CloseAllProjects(bool exiting, bool saveWithoutAsking);

// The prompt's text for a project with the given name, modified flag and
// edited sounds (in tree order); empty when there is nothing to save.
std::wstring ClosePromptText(std::wstring_view projectName, bool modified,
                             const std::vector<std::wstring>& dirtySounds);
