#pragma once
// The record of the projects that were open, which arrangement or sound
// each one's page showed and which project was in front: the
// [OpenProjects] section of the setup file, written at every setup save
// and read once at start-up to reopen them.

#include <functional>
#include <string>
#include <vector>

class IniFile;
class OpenProjectList;
class Project;
struct PlaceholderFolders;

struct SavedOpenProject {
  std::wstring projectFilePath;  // empty for a project never saved
  std::wstring editorName;       // empty when the page showed the project
};

struct SavedOpenProjects {
  std::vector<SavedOpenProject> items;
  std::wstring currentFile;

  // Always true: "File{}" keys from 1 up to the first one missing.
  bool Load(IniFile& setup, const PlaceholderFolders& folders);
  void Save(IniFile& setup, const PlaceholderFolders& folders) const;
};

// The record of the open projects in list order (the order of their
// pages). editorName gives the name of what a saved project's page shows
// in its editor (empty for the project itself or nothing); front is the
// project of the current page, or null.
SavedOpenProjects RecordOpenProjects(const OpenProjectList& projects, const Project* front,
                                     const std::function<std::wstring(const Project&)>& editorName);
