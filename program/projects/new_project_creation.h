#pragma once
// The creation of a new project, once the user pressed "Create project" on
// its page: the setup saved, the project made from a template or given its
// device set-up and plug-ins, a new arrangement when the options ask for
// one, and the first save into a folder of its own under the project root.
// GUI thread; takes the project lock itself, never around a dialog or the
// plug-in database build.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/plugins/new_project_devices.h"
#include "program/projects/project_save_services.h"
#include "app/setup/new_project_settings.h"
#include "core/project_lock.h"
#include "core/refs/object_ref.h"

class Arrangement;
class DatabaseObject;
class Project;

struct NewProjectCreationServices {
  ProjectSaveServices save;
  // Writes the window layout and every setup section to the setup file.
  std::function<void()> saveSetup;
  std::function<NewProjectSettings()> settings;
  // Stores and announces changed settings.
  std::function<void(const NewProjectSettings&)> storeSettings;
  std::function<std::vector<std::wstring>()> projectTemplates;
  // Loads a template project into the project (exclusive hold).
  std::function<void(LockToken&, Project&, const std::wstring& path)> loadTemplate;
  std::function<NewProjectDeviceSources()> deviceSources;
  // The new arrangement's properties dialog (option "Dialog"): true on OK.
  // None: the arrangement is kept.
  std::function<bool(const ObjectRef& project, const ObjectRef& arrangement)> arrangementDialog;
  // The default content of a new arrangement, from the devices below the
  // project (none: as constructed).
  std::function<void(LockToken&, DatabaseObject& project, Arrangement&)> initArrangement;
  // Asks the frame to show the object.
  std::function<void(DatabaseObject*)> show;
};

// The name of a project's first arrangement: the first "project" replaced
// by "arrangement", else the first "Project" by "Arrangement", else the
// project's name.
std::wstring NewArrangementName(std::wstring_view projectName);

enum class NewProjectOutcome { kNoProject, kDatabaseFailed, kSaved, kSaveFailed };

NewProjectOutcome CreateNewProject(const ObjectRef& project, const NewProjectCreationServices& services);
