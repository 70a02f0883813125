#pragma once
// What the Device menu reaches of the program: its questions and messages,
// the plug-in database file and its build, the interface and ReWire
// mappings. The program fills them in; an unset one makes its command do
// nothing.

#include <cstdint>
#include <functional>
#include <string>

#include "core/project_lock.h"

class MenuBuilder;
class Project;

struct DeviceMenuServices {
  // A question with Yes and No (the warning or the question icon); true on
  // Yes. A message with the information icon and OK.
  std::function<bool(const std::wstring& caption, const std::wstring& text, bool warning)> confirm;
  std::function<void(const std::wstring& text)> inform;
  std::function<std::wstring()> pluginDatabasePath;
  std::function<bool()> hasReWireHost;
  // These run under the exclusive project lock.
  std::function<void(LockToken& token, Project& project)> updateAudioMidiMappings;
  // The count of devices imported; their names appended to the report.
  std::function<std::int32_t(LockToken& token, Project& project, std::wstring& report)> updateReWireMappings;
  // The project's plug-in set-up replaced by the database's.
  std::function<void(LockToken& token, Project& project)> loadPluginDatabase;
  // Builds the database anew (rebuild) or updates it; true when it ran to
  // its end. Without the lock.
  std::function<bool(bool rebuild)> buildPluginDatabase;
  // The project templates as items with ids from the first on (folders as
  // sub-menus), and template i's display name and file.
  std::function<void(MenuBuilder& menu, int firstId, int count)> addTemplateItems;
  std::function<std::wstring(int index)> templateName;
  std::function<std::wstring(int index)> templatePath;
  // The project's plug-in set-up replaced by the one of the file, keeping
  // both the stereo and the surround variants. Under the exclusive lock.
  std::function<void(LockToken& token, Project& project, const std::wstring& path)> loadPluginSetupFrom;
};

// No database file to load: no path, a path that is not absolute ("\..."
// or with a drive's colon), or no file there.
bool IsPluginDatabaseMissing(const std::wstring& path);
