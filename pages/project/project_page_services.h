#pragma once
// What a project page and its panels reach of the program: the commands of
// the page's File menu, files dropped from the shell, the New project
// panel's facts, settings and dialogs, and the creation of a new project.
// The program fills them in; an unset one makes its feature do nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "pages/project/device_menu_services.h"
#include "pages/project/new_project_lines.h"
#include "pages/project/object_list_services.h"

class Bitmap;
class DragHelper;
class EditorProfileList;
class FileMenuFacts;
class Font;
class PopupMenu;
class Project;
class ProjectWindowFrame;
class Signal;

// The dialogs the New project panel opens.
enum class NewProjectDialog { kAudio, kMidi, kPluginFolders };

struct NewProjectServices {
  std::function<NewProjectFacts()> facts;
  // Stores the settings and announces them.
  std::function<void(const NewProjectSettings&)> storeSettings;
  // The project-template entries of the Project option menu, ids from the
  // first on.
  std::function<void(PopupMenu& menu, int firstId, int count)> addTemplateItems;
  // The project's properties dialog, for its name.
  std::function<void(const ObjectRef& project)> editName;
  std::function<void(NewProjectDialog dialog)> configure;
  // What makes the panel read everything again while shown.
  std::vector<Signal*> refreshSignals;
  Signal* appearance = nullptr;  // colours changed
  const Font* titleFont = nullptr;
};

struct ProjectPageServices {
  // The 25 ms heartbeat of the pulses and flashes, and the milliseconds of
  // the system timer they follow.
  Signal* tick = nullptr;
  std::function<std::uint32_t()> milliseconds;
  // The File menu's grey rules (none: the program's facts unknown).
  FileMenuFacts* fileMenuFacts = nullptr;
  // The File menu's project commands (32919 to 32926) on the page's project.
  std::function<void(int commandId, const ObjectRef& project)> projectCommand;
  // The shell drag in progress and the import of one of its files.
  DragHelper* shellDrag = nullptr;
  std::function<void(LockToken& token, Project& project, const std::wstring& path, bool copy)> importDroppedFile;
  std::function<void()> beginWait;
  std::function<void()> endWait;
  // Takes a picture of the whole screen (false: none taken), which the
  // start page shows on the project's tiles.
  std::function<bool(Bitmap& picture)> captureScreen;
  NewProjectServices newProject;
  // Runs the creation of the frame's pending project.
  std::function<void(const ObjectRef& project, ProjectWindowFrame& frame)> createProject;
  // The content and device lists' commands, and the Device menu's.
  ObjectListServices objectLists;
  DeviceMenuServices deviceMenu;
  // Import Media: the files chosen in the "Import Media" file dialog
  // (none: cancelled), and their import into the project, which takes the
  // project lock itself.
  std::function<std::vector<std::wstring>()> chooseMediaFiles;
  std::function<void(const std::vector<std::wstring>& paths, const ObjectRef& project)> importMediaFiles;
  // Import Plugin...: the plug-in files chosen in the "Import Plugin" file
  // dialog (none: cancelled), and their device definitions made in the
  // project's Devices folder (made when missing), which takes the lock.
  std::function<std::vector<std::wstring>()> choosePluginFiles;
  std::function<void(const std::vector<std::wstring>& paths, const ObjectRef& project)> importPluginFiles;
  // Import Plugins from Folder...: the folder chosen becomes the plug-in
  // browse path, and the plug-in scan dialog imports the plug-ins found in
  // it into the project's Devices folder.
  std::function<void(const std::wstring& folder)> setPluginBrowsePath;
  std::function<void(const std::wstring& folder, const ObjectRef& project)> importPluginFolder;
  // Import Hardware Definition...: the files chosen in its file dialog
  // (none: cancelled), and their import into the project's Devices folder
  // once the user said how they connect (which takes the lock itself).
  std::function<std::vector<std::wstring>()> chooseHardwareFiles;
  std::function<void(const std::vector<std::wstring>& paths, const ObjectRef& project)> importHardwareFiles;
};

// What a page reads of the program around it.
struct ProjectPageEnvironment {
  // B and the interface scale k.
  std::function<std::int32_t()> buttonSize;
  std::function<double()> scale;
  std::function<std::int32_t()> textPadding;
  // The UI font of the header's labels (none: the toolkit's default).
  const Font* font = nullptr;
  // The profiles an editor is opened with (none: the editor picks its own).
  const EditorProfileList* profiles = nullptr;
  // Emitted after the button size changed (none: the page does not follow).
  Signal* metricsChanged = nullptr;
  // None: the page's buttons, drops and panels do nothing.
  const ProjectPageServices* services = nullptr;

  std::int32_t ButtonSize() const { return buttonSize ? buttonSize() : 21; }
  double Scale() const { return scale ? scale() : 1.0; }
};
