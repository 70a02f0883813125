#pragma once
// Templates are project files: a project template fills a new project, a
// track template adds a track or an effect chain to an arrangement.

#include <functional>
#include <string>

#include "actions/tracks/track_templates.h"
#include "app/filework/file_work_services.h"
#include "core/project_lock.h"

class Arrangement;
class DatabaseObject;
class Project;
class Track;

struct TemplateServices {
  FileWorkServices files;
  // Copies the objects of the template tree into the project.
  std::function<void(LockToken& token, DatabaseObject& source, DatabaseObject& target)> copyTree;
  // [Settings] PluginAutoSearch: look for missing plug-in files afterwards.
  bool pluginAutoSearch = false;
};

// Fills a newly created project from the template file; failures are
// silent and leave the project as it was. The token holds the lock
// exclusively.
void ImportTemplateProject(LockToken& token, Project& project, const std::wstring& path,
                           const TemplateServices& services);

// Applies the track template at path to the arrangement (see
// ApplyTrackTemplate); true when it was applied. A missing file, or one
// that is not a project, gives false silently; a file that cannot be read
// is reported. The token holds the lock exclusively.
bool InsertTemplateFile(LockToken& token, Arrangement& arrangement, Track* track, const std::wstring& path,
                        TemplateMode kind, bool replace, const TemplateServices& services);
