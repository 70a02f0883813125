#pragma once
// What the project save commands need of the program around them: the save
// file dialogs, the task that writes with a progress display, the stores of
// plug-in states and editor placements, the message queue, the recent
// projects and the template lists. The program wires the real ones; tests
// answer the dialogs themselves. A missing function means "nothing there":
// no dialog answers (as if cancelled), the writes run on the calling
// thread, nothing is stored or rescanned.

#include <functional>
#include <string>

#include "app/saving/save_job.h"
#include "core/files/file_status.h"

class DatabaseObject;
class MessageQueue;
class Project;
class RecentProjectList;

// The four save file dialogs of the commands.
enum class SaveFileDialogKind { Sound, Project, ProjectTemplate, TrackTemplate };

struct SaveFileDialogRequest {
  SaveFileDialogKind kind = SaveFileDialogKind::Project;
  std::wstring title;       // "Save Project 'Song'" and the like
  std::wstring suggestion;  // a path or a file name
};

struct ProjectSaveServices {
  MessageQueue* messages = nullptr;
  RecentProjectList* recentProjects = nullptr;
  // The chosen path, empty when the user cancelled.
  std::function<std::wstring(const SaveFileDialogRequest&)> chooseSaveFile;
  // Writes the edited sounds and the project while the "Saving File"
  // progress is shown, and returns the job's status.
  SaveJobRunner runSaveJob;
  // Stores the placements of the open plug-in editors showing devices of
  // project (of every project when null); they take the lock themselves.
  std::function<void(const Project* project)> storeEditorPlacements;
  // The object the playback engine plays (its current arrangement), or null.
  std::function<const DatabaseObject*()> playedObject;
  // The project or track template folders changed.
  std::function<void()> projectTemplatesChanged;
  std::function<void()> trackTemplatesChanged;
};
