/*
 * Turns a kind of file into a complete description of the file dialog, without touching any
 * window. A constant table holds one row per preset; PlanFileDialog copies the row, adjusts it for
 * preset files and fills the gaps from the request, the folder settings and the documents folder.
 * After the dialog has closed, RememberFileDialogEnd takes the same plan and writes the final
 * folder back to the setting the plan names. The plan must therefore be kept until then.
 */
#include "dialogs/app/file_dialog_plan.h"

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/files/path_utils.h"
#include "model/sounds/sound_settings.h"

namespace {

using Pairs = std::vector<std::wstring>;

// Each entry is a description followed by its pattern, so the strings must stay paired. Where a
// list has a combined entry it comes first, which makes it the choice for filter index 0.
Pairs FilterPairsBeforeAllFiles(FileFilterList list) {
  switch (list) {
    case FileFilterList::Project: return {L"Tarvik Project Files (*.tvk)", L"*.tvk"};
    case FileFilterList::Media:
      return {L"All Media Files (*.tvk;*.mid;*.wav;*.aif;*.aiff)", L"*.tvk;*.mid;*.wav;*.aif;*.aiff",
              L"Tarvik Project Files (*.tvk)", L"*.tvk", L"Standard MIDI Files (*.mid)", L"*.mid",
              L"Wave Files (*.wav)", L"*.wav", L"AIFF Files (*.aif;*.aiff)", L"*.aif;*.aiff"};
    case FileFilterList::Sound:
      return {L"All Sound Files (*.wav;*.aif;*.aiff)", L"*.wav;*.aif;*.aiff", L"Wave Files (*.wav)", L"*.wav",
              L"AIFF Files (*.aif;*.aiff)", L"*.aif;*.aiff"};
    case FileFilterList::Midi: return {L"Standard MIDI Files (*.mid)", L"*.mid"};
    case FileFilterList::Plugin: return {L"VST Plugin Files (*.dll)", L"*.dll"};
    case FileFilterList::DeviceDefinition:
      return {L"All Device Definition Files (*.tvk;*.txt)", L"*.tvk;*.txt", L"Tarvik Project Files (*.tvk)", L"*.tvk",
              L"Patchname Script Files (*.txt)", L"*.txt"};
    case FileFilterList::Preset: return {L"VST Plugin Preset Files (*.fxp;*.fxb)", L"*.fxp;*.fxb"};
    case FileFilterList::Program: return {L"VST Plugin Program Files (*.fxp)", L"*.fxp"};
    case FileFilterList::Bank: return {L"VST Plugin Bank Files (*.fxb)", L"*.fxb"};
    case FileFilterList::SysEx: return {L"MIDI SysEx Files (*.syx)", L"*.syx"};
    case FileFilterList::Setup: return {L"Tarvik Setup Files (*.ini)", L"*.ini"};
    case FileFilterList::Image:
      return {L"All Image Files (*.jpg;*.jpeg;*.png;*.gif;*.bmp)", L"*.jpg;*.jpeg;*.png;*.gif;*.bmp"};
    case FileFilterList::Markdown: return {L"Markdown Files (*.md)", L"*.md"};
    case FileFilterList::Text: return {L"Text Files (*.txt)", L"*.txt"};
  }
  // Reached only by a value outside the enumeration; FileFilterStrings then offers just the entry
  // for all files.
  return {};
}

// Where a start folder comes from when the caller's path has none.
enum class Start { Setting, SettingElseDocuments, Documents };

// One line of the preset table. The two defaults at the end suit most presets, so only rows that
// start elsewhere or keep no folder spell them out.
struct Row {
  std::uint32_t titleId;  // 0: the caller's title
  FileFilterList filters;
  // Null and the empty string differ: null asks for the preferred sound extension, while L"" gives
  // a plan without a default extension.
  const wchar_t* extension;  // null: the preferred sound extension
  FileDialogMode mode;
  bool takesPath;
  FolderPath folder;  // where it starts and what keeps where it ended
  Start start = Start::Setting;
  // False leaves the plan's remembered folder empty, so where the user ends is not stored.
  bool remembered = true;
};

constexpr FileDialogMode kOpen = FileDialogMode::Open;
constexpr FileDialogMode kSeveral = FileDialogMode::OpenSeveral;
constexpr FileDialogMode kSave = FileDialogMode::Save;

// In the order of FilePreset; the two preset-file rows are completed by
// the preset kind.
const Row kRows[kFilePresetCount] = {
    {text_id::title_filedialog_openproject, FileFilterList::Project, L"tvk", kOpen, false, FolderPath::kProjectBrowse},
    {0, FileFilterList::Project, L"tvk", kSave, true, FolderPath::kProjectBrowse},
    {0, FileFilterList::Project, L"tvk", kSave, true, FolderPath::kProjectTemplateBrowse},
    {0, FileFilterList::Project, L"tvk", kSave, true, FolderPath::kTrackTemplateBrowse},
    {text_id::title_filedialog_importmedia, FileFilterList::Media, L"tvk", kSeveral, false, FolderPath::kMediaBrowse},
    {0, FileFilterList::Sound, nullptr, kOpen, true, FolderPath::kMediaBrowse},
    {0, FileFilterList::Sound, nullptr, kSave, true, FolderPath::kMediaBrowse},
    {0, FileFilterList::Midi, L"mid", kSave, true, FolderPath::kMediaBrowse},
    {text_id::title_filedialog_importplugin, FileFilterList::Plugin, L"dll", kSeveral, false,
     FolderPath::kPluginBrowse},
    {0, FileFilterList::Plugin, L"dll", kOpen, true, FolderPath::kPluginBrowse},
    {text_id::title_filedialog_importhardware, FileFilterList::DeviceDefinition, L"tvk", kOpen, false,
     FolderPath::kHardwareBrowse},
    {text_id::title_filedialog_loadpluginpreset, FileFilterList::Preset, L"fxp", kSeveral, false,
     FolderPath::kPresetBrowse},
    {text_id::title_filedialog_loadpluginpreset, FileFilterList::Preset, L"fxp", kOpen, false,
     FolderPath::kPresetBrowse},
    {text_id::title_filedialog_loadpluginpreset, FileFilterList::Bank, L"fxb", kOpen, true, FolderPath::kPresetBrowse},
    {text_id::title_filedialog_savepluginpreset, FileFilterList::Bank, L"fxb", kSave, true, FolderPath::kPresetBrowse},
    {text_id::title_filedialog_loadsetup, FileFilterList::Setup, L"ini", kOpen, false, FolderPath::kSetupBrowse,
     Start::SettingElseDocuments},
    {text_id::title_filedialog_savesetup, FileFilterList::Setup, L"ini", kSave, false, FolderPath::kSetupBrowse,
     Start::SettingElseDocuments},
    {text_id::title_filedialog_loadcolortheme, FileFilterList::Setup, L"ini", kOpen, false, FolderPath::kColorBrowse,
     Start::SettingElseDocuments},
    {text_id::title_filedialog_savecolortheme, FileFilterList::Setup, L"ini", kSave, false, FolderPath::kColorBrowse,
     Start::SettingElseDocuments},
    {text_id::title_filedialog_loadnotemap, FileFilterList::Setup, L"ini", kOpen, false, FolderPath::kNoteMapBrowse,
     Start::SettingElseDocuments},
    {text_id::title_filedialog_savenotemap, FileFilterList::Setup, L"ini", kSave, false, FolderPath::kNoteMapBrowse,
     Start::SettingElseDocuments},
    {text_id::title_filedialog_loadimage, FileFilterList::Image, L"", kOpen, true, FolderPath::kImageBrowse},
    {text_id::title_filedialog_loadguide, FileFilterList::Markdown, L"", kOpen, true, FolderPath::kGuideBrowse},
    {text_id::title_filedialog_savereport, FileFilterList::Text, L"txt", kSave, true, FolderPath::kProjectBrowse,
     Start::Documents, false},
};

// These two kinds replace parts of the table row; any other kind, including the request's default
// 0, keeps the bank row as it stands.
constexpr std::int32_t kSysExPreset = 6;
constexpr std::int32_t kProgramPreset = 7;

// The preset-file rows follow the kind of the preset object.
Row ForPresetKind(Row row, FilePreset preset, std::int32_t kind) {
  // Only the SysEx titles differ between loading and saving; a program file keeps the title
  // already in the row. Mode and browse folder stay those of the row for both kinds.
  const bool save = preset == FilePreset::SavePresetFile;
  if (kind == kSysExPreset) {
    row.titleId = save ? text_id::title_filedialog_savesysex : text_id::title_filedialog_loadsysex;
    row.filters = FileFilterList::SysEx;
    row.extension = L"syx";
  } else if (kind == kProgramPreset) {
    row.filters = FileFilterList::Program;
    row.extension = L"fxp";
  }
  return row;
}

// Drops a leading dot, since the plan holds extensions without one: ".wav" becomes "wav", while
// "wav" or an empty string passes unchanged.
std::wstring PreferredSoundExtension() {
  std::wstring extension = NewSoundFileExtension();
  if (!extension.empty() && extension.front() == L'.') extension.erase(0, 1);
  return extension;
}

}  // namespace

// The entry for all files is appended here rather than in each list, so with n pairs before it, it
// has the filter index n, counted from 0.
std::vector<std::wstring> FileFilterStrings(FileFilterList list) {
  Pairs strings = FilterPairsBeforeAllFiles(list);
  strings.insert(strings.end(), {L"All Files (*.*)", L"*.*"});
  return strings;
}

// Builds the plan in two stages: first what the row fixes, then the start folder, where a
// directory in the caller's path wins over the setting and the documents folder. The settings are
// only read here.
FileDialogPlan PlanFileDialog(FilePreset preset, const FileDialogRequest& request, const FolderSettings& folders,
                              const std::wstring& documentsFolder) {
  // The preset's numeric value is the row index, so a new preset needs its row at the same
  // position and a higher kFilePresetCount. A missing row would still compile and leave zeroed
  // rows at the end of the table. The row is copied because ForPresetKind may change it.
  Row row = kRows[static_cast<int>(preset)];
  if (preset == FilePreset::LoadPresetFile || preset == FilePreset::SavePresetFile)
    row = ForPresetKind(row, preset, request.presetKind);

  FileDialogPlan plan;
  // A title id in the row wins; the request's title counts only for rows with id 0.
  plan.title = row.titleId != 0 ? GetText(row.titleId) : request.title;
  plan.filterList = row.filters;
  plan.defaultExtension = row.extension != nullptr ? std::wstring(row.extension) : PreferredSoundExtension();
  plan.mode = row.mode;
  if (row.remembered) plan.remembered = row.folder;
  // Media import is the one preset that restores the filter chosen last time; the others open with
  // index 0.
  if (preset == FilePreset::ImportMedia) {
    plan.remembersFilter = true;
    plan.filterIndex = folders.mediaBrowseFilterIndex;
  }

  // Rows that take no path ignore request.path and leave the initial file name empty.
  if (row.takesPath) {
    plan.folder = GetDirectoryPart(request.path);
    plan.fileName = GetFileNamePart(request.path);
  }
  // Also reached when the given path has no directory part: the file name from the path is kept
  // and only the folder is filled in. With Start::Setting the folder may remain empty if the
  // setting is.
  if (plan.folder.empty()) {
    switch (row.start) {
      case Start::Setting: plan.folder = folders.Path(row.folder); break;
      case Start::SettingElseDocuments:
        plan.folder = folders.Path(row.folder);
        if (plan.folder.empty()) plan.folder = documentsFolder;
        break;
      // The browse setting is not consulted at all here, so the row's folder plays no part in
      // where the report dialog starts.
      case Start::Documents: plan.folder = documentsFolder; break;
    }
  }
  return plan;
}

void RememberFileDialogEnd(const FileDialogPlan& plan, const std::wstring& folder, int filterIndex,
                           FolderSettings& folders) {
  // An empty folder must not replace a stored one, and a plan without a remembered folder stores
  // nothing, not even the filter.
  if (!plan.remembered || folder.empty()) return;
  folders.SetPath(*plan.remembered, folder);
  // Only a changed index is written.
  if (plan.remembersFilter && filterIndex != folders.mediaBrowseFilterIndex)
    folders.mediaBrowseFilterIndex = filterIndex;
}
