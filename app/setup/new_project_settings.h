#pragma once
// The options the New Project panel makes a new project with, kept in the
// [NewProject] section of the setup file.

#include <cstdint>
#include <string>
#include <string_view>

class IniFile;
struct PlaceholderFolders;

enum NewProjectPluginOption : std::int32_t {
  kNewProjectNoPlugins = 0,       // "0"
  kNewProjectLoadPlugins = 1,     // "Load"
  kNewProjectBuildPlugins = 2,    // "Build"
  kNewProjectUpdatePlugins = 3,   // "Update"
};

enum NewProjectArrangementOption : std::int32_t {
  kNewProjectNoArrangement = 0,       // "0"
  kNewProjectDefaultArrangement = 1,  // "Default"
  kNewProjectArrangementDialog = 2,   // "Dialog"
};

struct NewProjectSettings {
  bool stereo = true;
  bool surround = false;
  std::wstring templateFile;  // used when stereo and surround are both off
  std::int32_t plugin = kNewProjectLoadPlugins;
  std::int32_t arrangement = kNewProjectDefaultArrangement;

  // True when any field changed.
  bool Load(IniFile& setup, const PlaceholderFolders& folders);
  void Save(IniFile& setup, const PlaceholderFolders& folders) const;
  // Stores the path when it differs; true when it changed.
  bool SetTemplateFile(std::wstring_view path);

  friend bool operator==(const NewProjectSettings&, const NewProjectSettings&) = default;
};
