#pragma once
// What the Start page reaches of the program: the project root setting, the
// recent-projects list, opening and closing projects and the signals that
// tell it to rebuild or refresh. The program fills them in; an unset one
// leaves its part of the page empty or makes its click do nothing.

#include <functional>
#include <string>
#include <vector>

class Bitmap;
class Font;
class Project;
class Signal;

struct StartPageServices {
  // The [Folders] project root path as set (may end in a separator).
  std::function<std::wstring()> projectRoot;
  // The recent project files, most recent first.
  std::function<std::vector<std::wstring>()> recentProjects;
  // Opens the project file (reporting a failure itself): the project, none
  // when it could not be opened.
  std::function<Project*(const std::wstring& path)> openProjectFile;
  // The open project without a file, or a new one.
  std::function<Project*()> openNewProject;
  // Closes the open project, asking about unsaved changes first.
  std::function<void(Project& project)> closeProject;
  // Emitted after the project root changed (the page rebuilds), and after
  // the recent list changed (the page refreshes).
  Signal* projectRootChanged = nullptr;
  Signal* recentProjectsChanged = nullptr;
  // The section labels' font (none: the toolkit's default).
  const Font* largeFont = nullptr;
  // The application's wallpaper, tiled below the header (none or empty: the
  // panel colour).
  Bitmap* wallpaper = nullptr;
};
