#pragma once
// Start-up's reopening of the projects of the last run: the file named on
// the command line, or the projects the setup file lists, with their
// editors and the front project. A project already open is never opened a
// second time, and the list never grows beyond its limit.

#include <functional>
#include <string>
#include <vector>

class DatabaseObject;
class IniFile;
class Project;
struct PlaceholderFolders;

// What the project pages of the main window do for the reopen step; a call
// left empty is skipped.
struct ReopenViews {
  // Rebuilds the project pages from the open-project list.
  std::function<void()> rebuildPages;
  // Shows object in the editor of the first page showing project.
  std::function<void(Project& project, DatabaseObject& object)> openEditor;
  // Makes project the object the pages show.
  std::function<void(Project& project)> showProject;
  // Shows the project the user named on the command line as opening a
  // project shows it.
  std::function<void(Project& project)> showNamed;
};

// arguments: the command-line arguments after the program's name.
void ReopenProjectsAtStart(const std::vector<std::wstring>& arguments, IniFile& setup,
                           const PlaceholderFolders& folders, const ReopenViews& views);
