#pragma once
// The application-level commands of a project window frame: the product,
// Setup and Window menus, the Start page's File menu and the three menu-bar
// menus. What they reach of the application, the dialogs, the shell and the
// engine comes through the services the program fills in; an unset service
// makes its command do nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/project_lock.h"

class DatabaseObject;
class GuideView;
class IniFile;
class Project;
class Widget;
struct ColorSetup;

// The window types the Window menu opens.
enum class FrameWindowKind { kProject, kInspector, kBrowser, kHelp };

struct FrameCommandServices {
  // Dialogs: About (the frame's window as owner), Windows (the main window),
  // and the setup dialogs by their command id (Interfaces, Preferences,
  // Colors, Favorite Folders, Editor Profiles).
  std::function<void()> showAbout;
  std::function<void()> showWindowsDialog;
  std::function<void(int commandId)> showSetupDialog;

  // An error box with one OK button; a warning with Yes and No, true on Yes;
  // a message queued for the idle step.
  std::function<void(std::wstring_view text)> showError;
  std::function<bool(std::wstring_view text)> confirm;
  std::function<void(std::wstring_view text)> queueError;
  std::function<std::wstring(std::uint32_t textId)> text;

  // The guide page of a text id in the help window; false without a guide.
  std::function<bool(std::uint32_t topicId)> showGuideTopic;
  // Shift+F1: the guide view that shows the focused element's page (the
  // shown help window's, a shown help sidebar's, else a new help window's;
  // none: no guide could be shown), and the widget with the keyboard focus
  // in the program's focused window.
  std::function<GuideView*()> contextGuide;
  std::function<Widget*()> focusedWidget;
  // The shell opens a web address; false when it could not.
  std::function<bool(const std::wstring& address)> openAddress;
  // The shell's explorer opens an existing folder; false otherwise.
  std::function<bool(const std::wstring& folder)> exploreFolder;
  std::function<std::wstring()> setupFolder;
  std::function<std::wstring()> projectsFolder;

  std::function<void()> quit;
  std::function<void()> resetMidi;
  std::function<void()> restoreDefaultSetup;
  std::function<void()> restoreDefaultProfiles;

  // The file dialog preset of a colour-theme or setup-file command: the
  // chosen path, none when cancelled.
  std::function<std::optional<std::wstring>(int commandId)> chooseFile;
  // Replaces the colour setup by the one read, then tells the views.
  std::function<void(IniFile& theme)> applyColorTheme;
  std::function<const ColorSetup&()> colors;
  std::function<void(IniFile& setup)> restoreSetup;
  std::function<void(IniFile& setup)> saveSetup;

  std::function<void(FrameWindowKind kind)> openWindowOfType;
  std::function<void()> toggleLinkProjectWindows;
  std::function<void()> toggleHelpSidebar;
  std::function<void(int screen)> switchScreen;

  // The open project without a file, or a new one; none at the limit.
  std::function<Project*()> newProject;
  // Asks for a project file and opens it: the opened project, none when
  // none was opened.
  std::function<Project*()> openProject;
  // A show request of the frame for an object (filled by the frame).
  std::function<void(DatabaseObject* object)> show;
  std::function<void()> saveAllChanges;
  std::function<void()> refreshProjects;
  // Empties the recent-projects list (when it is not empty already).
  std::function<void()> clearRecentProjects;
  std::function<void()> closeAllProjects;

  std::function<void(int menuId)> showMenu;
};

// True when the id is one of the frame's commands, whatever the outcome.
bool ExecuteFrameCommand(int commandId, const FrameCommandServices& services);

// What opening a project shows: its only arrangement, else the project.
// The caller holds the project lock.
DatabaseObject* ObjectToShowOnOpening(const LockToken& token, Project& project);

// A colour theme file: [Identity] ApplicationName and the [Colors] of the
// setup, nothing else. False when the file could not be written.
bool WriteColorThemeFile(const std::wstring& path, const ColorSetup& colors);
