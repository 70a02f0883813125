#pragma once
// The plug-in database and a project's device set-up. The database is a
// project file ("PluginDatabaseFile") whose tree holds a definition with
// mappings for every plug-in of the scan folders; projects copy their
// plug-in set-up from it (or from a template) instead of scanning.
//
// GUI thread. The file reading and writing and the scan run through the
// services given, so that the program wires its own (the scan dialog, the
// safe save, the message dialogs).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/files/file_status.h"
#include "core/project_lock.h"

class AudioManager;
class DatabaseObject;
class Project;
struct ConfiguredAudioInterface;
struct InterfaceSettings;

inline constexpr const wchar_t* kPluginDatabaseFileName = L"PluginDatabase_x64.tvk";

// Reading and writing project-format files; both default to the plain
// project file reader and the save through a temporary file.
struct ProjectTreeFiles {
  std::function<FileStatus(LockToken&, const std::wstring& path, DatabaseObject** root)> read;
  std::function<FileStatus(LockToken&, DatabaseObject& root, const std::wstring& path)> write;
  // A read failure of LoadPluginSetup (status and path); may be empty.
  std::function<void(FileStatus, const std::wstring& path)> reportReadFailure;

  static ProjectTreeFiles Standard();
};

struct PluginDatabaseUpdate {
  std::vector<std::wstring> scanFolders;  // the existing plug-in scan folders
  std::wstring databasePath;
  ProjectTreeFiles files = ProjectTreeFiles::Standard();
  // Runs the scan into the database tree with the dialog text over the
  // folders; true when it ran to its end.
  std::function<bool(DatabaseObject& database, const std::wstring& text, const std::vector<std::wstring>& folders)>
      scan;
  // A modal message with the caption "Plugin Database".
  std::function<void(const std::wstring& text, bool error)> showMessage;
};

// Builds (rebuild, or without a readable database) or updates the database
// and saves it; true when the scan ran to its end (also when saving failed).
bool UpdatePluginDatabase(bool rebuild, const PluginDatabaseUpdate& update);

// Replaces the project's plug-in set-up with the one in the source file,
// keeping the mono/stereo or the surround variants; the project's own
// content is copied on top. The caller holds the project lock exclusively.
void LoadPluginSetup(LockToken& token, Project& project, const std::wstring& sourcePath, bool keepStereo,
                     bool keepSurround, const ProjectTreeFiles& files = ProjectTreeFiles::Standard());
// The filtering step of LoadPluginSetup on a source tree already read.
void FilterPluginSetup(LockToken& token, DatabaseObject& source, bool keepStereo, bool keepSurround,
                       bool projectHasSurround);

// Rebuilds the project's audio and MIDI interface mappings from the current
// interface settings. The caller holds the project lock exclusively.
void UpdateAudioAndMidiMappings(LockToken& token, Project& project,
                                const std::vector<ConfiguredAudioInterface>& interfaces,
                                const InterfaceSettings& settings, AudioManager& audio);
