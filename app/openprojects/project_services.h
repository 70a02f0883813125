#pragma once
// What the project commands (open, new, merge, reopen, close, delete) need
// from the running program, as one table of references and calls. The
// application fills it at start-up and registers it; tests register their
// own. A call left empty is skipped (a search, a save hook not wired yet).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_status.h"
#include "core/project_lock.h"

class ObjectRef;
class OpenProjectList;
class Project;
class RecentProjectList;

// A question put to the user in the program's message box: the buttons in
// order, one of them the default and one the cancel button; always with
// the warning icon.
struct UserPrompt {
  std::wstring caption;
  std::wstring text;
  std::vector<int> buttons;
  int defaultButton = 0;
  int cancelButton = 0;
};

// Button ids of the prompts.
inline constexpr int kPromptYes = 6;
inline constexpr int kPromptNo = 7;
inline constexpr int kPromptCancel = 2;

struct ProjectServices {
  OpenProjectList* projects = nullptr;
  RecentProjectList* recentProjects = nullptr;
  // Queues a text for the user, shown after the operation has returned.
  std::function<void(std::wstring_view text, bool error)> queueMessage;
  // The open-project file dialog; an empty path when nothing was chosen.
  std::function<std::wstring()> chooseProjectFile;
  // Runs a prompt and returns the id of the button pressed.
  std::function<int(const UserPrompt& prompt)> ask;
  // The wait cursor around a project read.
  std::function<void()> beginWait;
  std::function<void()> endWait;
  // [Settings] PluginAutoSearch and the search for a project's missing
  // plug-in files (under the exclusive hold).
  std::function<bool()> pluginAutoSearch;
  std::function<void(LockToken& token, Project& project)> searchMissingPluginFiles;
  // Where relative plug-in paths of old project files are looked for.
  std::function<std::vector<std::wstring>()> pluginScanFolders;
  // Saves a project (with its sounds when asked); negative when the save
  // failed or was cancelled, the failure already reported.
  std::function<FileStatus(ObjectRef& project, bool saveSounds)> saveProject;
  // Stores the plug-in states and editor placements into one project, or
  // into every open project.
  std::function<void(ObjectRef& project)> storeProjectDeviceStates;
  std::function<void()> storeAllProjectDeviceStates;
  // [Folders] ProjectRootPath.
  std::function<std::wstring()> projectRootPath;
  // Moves files or folders to the recycle bin; -986 when the user aborted.
  std::function<FileStatus(const std::vector<std::wstring>& paths)> deleteToRecycleBin;
};

// The registered services; a table with nothing set when none is.
const ProjectServices& CurrentProjectServices();
void SetCurrentProjectServices(const ProjectServices* services);
