#pragma once
// The project save commands: the plain save (the first one gives a new
// project its folder and file, new sounds their files), save-as, the copy
// saved as a project template, the track template, and the step every one
// takes first, storing the plug-in states and editor placements into the
// project. They run on the GUI thread and take the project lock themselves;
// every project file is written by WriteProjectFileSafely.

#include "program/projects/project_save_services.h"
#include "core/files/file_status.h"
#include "core/refs/object_ref.h"

class OpenProjectList;
class Track;

// 0 when everything that needed writing was written (also when nothing
// did), -986 when a sound file dialog was cancelled, else the first failure
// (which is also queued as a message). With saveSounds the edited sounds
// that have files are written before the project.
FileStatus SaveProject(const ProjectSaveServices& services, const ObjectRef& project, bool saveSounds);

// "Save All Changes": every open project in list order, with its edited
// sounds, going on after a failure; the first failure is returned.
FileStatus SaveAllProjects(const ProjectSaveServices& services, const OpenProjectList& projects);

// 1 saved, 0 without a project, -986 cancelled, else the failing status.
int SaveProjectAs(const ProjectSaveServices& services, const ObjectRef& project);

// Writes a copy of the project to a chosen template file; the project keeps
// its path and every modified mark, those of the plug-in states the save
// stores into it and of edits made meanwhile included.
FileStatus SaveProjectAsTemplate(const ProjectSaveServices& services, const ObjectRef& project);

// Kinds 0..3: the effect track, the effect chain, the track, the track with
// its events.
FileStatus SaveTrackTemplate(const ProjectSaveServices& services, int kind, const ObjectRef& track);

// Stores the editor placements and the changed plug-in states of the
// played arrangement, for project or (null) for every project. The caller
// may hold the lock shared.
void StoreProjectDeviceStates(const ProjectSaveServices& services, const Project* project);
