#pragma once
// Every folder the program remembers between runs: the root folders of
// projects and templates, the sound-file cache folder, the plug-in scan
// folders and the folder each file dialog opened last. Kept in the [Folders]
// section of the setup file. Every stored path is empty or absolute.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class IniFile;
struct PlaceholderFolders;

// The single-path fields, in their declared order.
enum class FolderPath : int {
  kProjectRoot,
  kProjectTemplateRoot,
  kTrackTemplateRoot,
  kCache,
  kProjectBrowse,
  kProjectTemplateBrowse,
  kTrackTemplateBrowse,
  kMediaBrowse,
  kPluginBrowse,
  kHardwareBrowse,
  kPresetBrowse,
  kSetupBrowse,
  kColorBrowse,
  kNoteMapBrowse,
  kImageBrowse,
  kGuideBrowse,
};
constexpr int kFolderPathCount = 16;

// The system's standard folders that plug-ins are looked for in; nothing
// where the system cannot name one.
struct StandardPluginFolders {
  std::optional<std::wstring> commonFilesX86;
  std::optional<std::wstring> programFilesX86;
  std::optional<std::wstring> commonFiles;
  std::optional<std::wstring> programFiles;
  std::wstring programFolder;
};
// Asks the shell (without creating anything); all empty outside Windows.
StandardPluginFolders QueryStandardPluginFolders(const std::wstring& programFolder);

using FolderExists = std::function<bool(const std::wstring&)>;

class FolderSettings {
 public:
  static constexpr int kPluginScanPathCount = 4;

  const std::wstring& Path(FolderPath which) const { return paths_[std::size_t(which)]; }
  const std::wstring& Plugin32ScanPath(int index) const { return plugin32_[std::size_t(index)]; }
  const std::wstring& Plugin64ScanPath(int index) const { return plugin64_[std::size_t(index)]; }
  std::int32_t mediaBrowseFilterIndex = 0;

  // False (nothing stored) for a path that is neither empty nor absolute,
  // and for the same path again (compared case-sensitively).
  bool SetPath(FolderPath which, std::wstring_view path);
  bool SetPlugin32ScanPath(int index, std::wstring_view path);
  bool SetPlugin64ScanPath(int index, std::wstring_view path);

  bool SetProjectRootPath(std::wstring_view p) { return SetPath(FolderPath::kProjectRoot, p); }
  bool SetProjectTemplateRootPath(std::wstring_view p) { return SetPath(FolderPath::kProjectTemplateRoot, p); }
  bool SetTrackTemplateRootPath(std::wstring_view p) { return SetPath(FolderPath::kTrackTemplateRoot, p); }
  bool SetCachePath(std::wstring_view p) { return SetPath(FolderPath::kCache, p); }
  bool SetProjectBrowsePath(std::wstring_view p) { return SetPath(FolderPath::kProjectBrowse, p); }
  bool SetProjectTemplateBrowsePath(std::wstring_view p) { return SetPath(FolderPath::kProjectTemplateBrowse, p); }
  bool SetTrackTemplateBrowsePath(std::wstring_view p) { return SetPath(FolderPath::kTrackTemplateBrowse, p); }
  bool SetMediaBrowsePath(std::wstring_view p) { return SetPath(FolderPath::kMediaBrowse, p); }
  bool SetPluginBrowsePath(std::wstring_view p) { return SetPath(FolderPath::kPluginBrowse, p); }
  bool SetHardwareBrowsePath(std::wstring_view p) { return SetPath(FolderPath::kHardwareBrowse, p); }
  bool SetPresetBrowsePath(std::wstring_view p) { return SetPath(FolderPath::kPresetBrowse, p); }
  bool SetSetupBrowsePath(std::wstring_view p) { return SetPath(FolderPath::kSetupBrowse, p); }
  bool SetColorBrowsePath(std::wstring_view p) { return SetPath(FolderPath::kColorBrowse, p); }
  bool SetNoteMapBrowsePath(std::wstring_view p) { return SetPath(FolderPath::kNoteMapBrowse, p); }
  bool SetImageBrowsePath(std::wstring_view p) { return SetPath(FolderPath::kImageBrowse, p); }
  bool SetGuideBrowsePath(std::wstring_view p) { return SetPath(FolderPath::kGuideBrowse, p); }

  // Always true.
  bool Load(IniFile& setup, const PlaceholderFolders& folders);
  void Save(IniFile& setup, const PlaceholderFolders& folders) const;

  // Points the folders at the documents tree where its folders exist.
  void ApplyDefaults(const std::wstring& documentsFolder, const std::wstring& appDataFolder,
                     const StandardPluginFolders& standard, const FolderExists& exists);
  // Refills both scan lists with the standard plug-in folders that exist.
  void SetDefaultPluginScanPaths(const StandardPluginFolders& standard, const FolderExists& exists);

 private:
  std::array<std::wstring, kFolderPathCount> paths_;
  std::array<std::wstring, kPluginScanPathCount> plugin32_;
  std::array<std::wstring, kPluginScanPathCount> plugin64_;
};
