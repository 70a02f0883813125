/*
 * Holds the remembered folders and moves them to and from [Folders]. Paths from dialogs, from the
 * file and from the defaults all pass through StorePath, which is what keeps each stored path
 * empty or absolute. Load expands placeholders and Save puts them back, so both need matching
 * PlaceholderFolders. ApplyDefaults replaces a root or dialog folder only when it finds a suitable
 * one, but rebuilds the plug-in scan lists from nothing.
 */
#include "app/setup/folder_settings.h"

#include "app/setup/path_placeholders.h"
#include "core/setup/setup_value_forms.h"
#include "core/files/path_utils.h"
#include "core/setup/ini_file.h"
#include "core/text/utf8.h"

namespace {

constexpr std::string_view kFoldersSection = "Folders";

// The [Folders] keys of the single paths, indexed by FolderPath.
constexpr std::string_view kKeys[kFolderPathCount] = {
    "ProjectRootPath",      "ProjectTemplateRootPath",   "TrackTemplateRootPath",   "CachePath",
    "ProjectBrowsePath",    "ProjectTemplateBrowsePath", "TrackTemplateBrowsePath", "MediaBrowsePath",
    "PluginBrowsePath",     "HardwareBrowsePath",        "PresetBrowsePath",        "SetupBrowsePath",
    "ColorBrowsePath",      "NoteMapBrowsePath",         "ImageBrowsePath",         "GuideBrowsePath",
};

// The roots' older keys in [Settings].
struct LegacyKey {
  FolderPath path;
  std::string_view key;
};
// Load looks at these only when the root has no entry under its [Folders] key.
constexpr LegacyKey kLegacyRootKeys[] = {
    {FolderPath::kProjectRoot, "ProjectPath"},
    {FolderPath::kProjectTemplateRoot, "ProjectTemplatePath"},
    {FolderPath::kTrackTemplateRoot, "TrackTemplatePath"},
};

// A refused path leaves the old one in place, while an empty path is accepted and clears it. The
// result therefore means "changed", not "valid": storing the same path again is also false.
bool StorePath(std::wstring& stored, std::wstring_view path) {
  if (!path.empty() && !IsAbsolutePath(path)) return false;
  if (stored == path) return false;
  stored = path;
  return true;
}

// No value means that the key gave no text, which lets callers keep the current path or try
// another key.
std::optional<std::wstring> ReadPath(IniFile& setup, std::string_view section, std::string_view key,
                                     const PlaceholderFolders& folders) {
  const auto text = ReadSetupText(setup, section, key);
  if (!text) return std::nullopt;
  return ExpandPathPlaceholders(folders, *text);
}

void WritePath(IniFile& setup, std::string_view key, const std::wstring& path, const PlaceholderFolders& folders) {
  WriteSetupText(setup, kFoldersSection, key, CompressPathPlaceholders(folders, path));
}

}  // namespace

bool FolderSettings::SetPath(FolderPath which, std::wstring_view path) {
  return StorePath(paths_[std::size_t(which)], path);
}

// The index is tested first and && stops there, because the array access behind it is unchecked.
bool FolderSettings::SetPlugin32ScanPath(int index, std::wstring_view path) {
  return index >= 0 && index < kPluginScanPathCount && StorePath(plugin32_[std::size_t(index)], path);
}

bool FolderSettings::SetPlugin64ScanPath(int index, std::wstring_view path) {
  return index >= 0 && index < kPluginScanPathCount && StorePath(plugin64_[std::size_t(index)], path);
}

// Fields whose keys are missing keep their current values, so loading into a filled object merges
// the file over it.
bool FolderSettings::Load(IniFile& setup, const PlaceholderFolders& folders) {
  const auto loadPath = [&](FolderPath which) {
    if (auto path = ReadPath(setup, kFoldersSection, kKeys[int(which)], folders)) SetPath(which, *path);
  };
  for (const auto& legacy : kLegacyRootKeys) {
    auto path = ReadPath(setup, kFoldersSection, kKeys[int(legacy.path)], folders);
    if (!path) path = ReadPath(setup, "Settings", legacy.key, folders);
    if (path) SetPath(legacy.path, *path);
  }
  // Compared as stored, before any expansion. "Cache" is a relative path that StorePath would
  // refuse, leaving the previous folder in place, so it is turned into the empty path, which is
  // accepted.
  if (auto cache = setup.GetValue(kFoldersSection, kKeys[int(FolderPath::kCache)])) {
    // "Cache" is what older versions stored for the cache's own folder.
    SetCachePath(*cache == "Cache" ? std::wstring() : ExpandPathPlaceholders(folders, FromUtf8(*cache)));
  }
  for (int n = 1; n <= kPluginScanPathCount; ++n) {
    // The older key stands for both lists. When it is present, the two newer keys of the same
    // number are not read.
    if (auto older = ReadPath(setup, kFoldersSection, NumberedSetupKey("PluginScanPath{}", n), folders)) {
      SetPlugin32ScanPath(n - 1, *older);
      // Copied from the first list and not from the key, so both lists agree at this index even if
      // the setter above refused the path.
      SetPlugin64ScanPath(n - 1, Plugin32ScanPath(n - 1));
      continue;
    }
    if (auto path = ReadPath(setup, kFoldersSection, NumberedSetupKey("Plugin32ScanPath{}", n), folders))
      SetPlugin32ScanPath(n - 1, *path);
    if (auto path = ReadPath(setup, kFoldersSection, NumberedSetupKey("Plugin64ScanPath{}", n), folders))
      SetPlugin64ScanPath(n - 1, *path);
  }
  for (auto which : {FolderPath::kProjectBrowse, FolderPath::kProjectTemplateBrowse, FolderPath::kTrackTemplateBrowse,
                     FolderPath::kMediaBrowse})
    loadPath(which);
  if (auto index = ReadSetupNumber(setup, kFoldersSection, "MediaBrowseFilterIndex")) mediaBrowseFilterIndex = *index;
  // Relies on the enum running without gaps from kPluginBrowse to its end. A new enumerator placed
  // there also needs its entry in kKeys and a higher kFolderPathCount.
  for (int which = int(FolderPath::kPluginBrowse); which < kFolderPathCount; ++which) loadPath(FolderPath(which));
  return true;
}

void FolderSettings::Save(IniFile& setup, const PlaceholderFolders& folders) const {
  // The three loops over paths_ split the enum into 0 to 3, 4 to 7 and 8 to 15, with the scan
  // paths and the filter index written in between. Together they must cover every enumerator, or
  // its path is not saved.
  for (int which = 0; which <= int(FolderPath::kCache); ++which) WritePath(setup, kKeys[which], paths_[std::size_t(which)], folders);
  for (int n = 1; n <= kPluginScanPathCount; ++n)
    WritePath(setup, NumberedSetupKey("Plugin32ScanPath{}", n), plugin32_[std::size_t(n - 1)], folders);
  for (int n = 1; n <= kPluginScanPathCount; ++n)
    WritePath(setup, NumberedSetupKey("Plugin64ScanPath{}", n), plugin64_[std::size_t(n - 1)], folders);
  for (int which = int(FolderPath::kProjectBrowse); which <= int(FolderPath::kMediaBrowse); ++which)
    WritePath(setup, kKeys[which], paths_[std::size_t(which)], folders);
  setup.SetInt(kFoldersSection, "MediaBrowseFilterIndex", mediaBrowseFilterIndex);
  for (int which = int(FolderPath::kPluginBrowse); which < kFolderPathCount; ++which)
    WritePath(setup, kKeys[which], paths_[std::size_t(which)], folders);
}

void FolderSettings::ApplyDefaults(const std::wstring& documentsFolder, const std::wstring& appDataFolder,
                                   const StandardPluginFolders& standard, const FolderExists& exists) {
  const std::wstring library = JoinPath(documentsFolder, L"Library");
  // Tells whether the folder exists, not whether a path changed. The fallbacks below depend on
  // this: an existing folder that was already set must not bring in the second choice.
  const auto apply = [&](const std::wstring& folder, std::initializer_list<FolderPath> targets) {
    if (!exists(folder)) return false;
    for (auto which : targets) SetPath(which, folder);
    return true;
  };
  apply(JoinPath(documentsFolder, L"Projects"), {FolderPath::kProjectRoot, FolderPath::kProjectBrowse});
  apply(JoinPath(library, L"Project Templates"), {FolderPath::kProjectTemplateRoot, FolderPath::kProjectTemplateBrowse});
  apply(JoinPath(library, L"Track Templates"), {FolderPath::kTrackTemplateRoot, FolderPath::kTrackTemplateBrowse});
  apply(JoinPath(library, L"Hardware Definitions"), {FolderPath::kHardwareBrowse});
  apply(JoinPath(library, L"Presets"), {FolderPath::kPresetBrowse});
  apply(JoinPath(library, L"Setups"), {FolderPath::kSetupBrowse});
  // The folder below the application data is tried only when the library has none.
  if (!apply(JoinPath(library, L"Color Themes"), {FolderPath::kColorBrowse}))
    apply(JoinPath(appDataFolder, L"Color Setups"), {FolderPath::kColorBrowse});
  if (!apply(JoinPath(library, L"Note Maps"), {FolderPath::kNoteMapBrowse}))
    apply(JoinPath(appDataFolder, L"Note Maps"), {FolderPath::kNoteMapBrowse});
  apply(JoinPath(library, L"Images"), {FolderPath::kImageBrowse});
  apply(JoinPath(library, L"Guides"), {FolderPath::kGuideBrowse});
  // Set without asking whether the folder exists, unlike the folders above.
  SetMediaBrowsePath(documentsFolder);
  SetDefaultPluginScanPaths(standard, exists);
  // Has to follow the refill, as it takes the first entry found there. If that list stays empty,
  // the plug-in browse folder keeps its old value.
  if (!plugin64_[0].empty()) SetPluginBrowsePath(plugin64_[0]);
}

void FolderSettings::SetDefaultPluginScanPaths(const StandardPluginFolders& standard, const FolderExists& exists) {
  // Emptied first, so that entries behind the last folder found do not keep old paths.
  plugin32_.fill({});
  plugin64_.fill({});
  // These folders go into both lists at the same index, and each list then continues behind them.
  // If only C:\VST2 exists, both continue at index 1.
  int shared = 0;
  for (const wchar_t* folder : {L"C:\\VST2", L"C:\\VSTPlugins"}) {
    if (!exists(folder)) continue;
    SetPlugin32ScanPath(shared, folder);
    SetPlugin64ScanPath(shared, folder);
    ++shared;
  }
  // The position is passed by reference, so successive calls for one list keep filling it in
  // order. Earlier bases therefore win: two shared folders and two below commonFiles take indexes
  // 0 to 3, and nothing from programFiles is stored.
  const auto offer = [&](int& next, const std::optional<std::wstring>& base, bool wide) {
    if (!base) return;
    for (const wchar_t* name : {L"VST2", L"VSTPlugins"}) {
      const std::wstring folder = JoinPath(*base, name);
      if (!exists(folder)) continue;
      // A fifth folder or later is offered beyond the list and refused.
      if (wide) SetPlugin64ScanPath(next, folder);
      else SetPlugin32ScanPath(next, folder);
      ++next;
    }
  };
  int next32 = shared, next64 = shared;
  offer(next32, standard.commonFilesX86, false);
  offer(next32, standard.programFilesX86, false);
  offer(next64, standard.commonFiles, true);
  offer(next64, standard.programFiles, true);
  // An empty program folder is turned into no base at all, which offer skips.
  offer(next64, standard.programFolder.empty() ? std::nullopt : std::optional<std::wstring>(standard.programFolder), true);
}
