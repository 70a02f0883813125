// The application's setup sections on arbitrary setup files: every section
// is loaded into the settings records (the editor profiles upgraded as an
// old file's are), which must stay inside their ranges (the panes' heights
// and the Tracks pane's row space among them), then saved; what was saved must read back as the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/lists/favorite_folders.h"
#include "app/lists/favorite_folders_section.h"
#include "app/setup/editor_profile_list.h"
#include "app/setup/folder_settings.h"
#include "app/setup/interface_settings_section.h"
#include "app/setup/new_project_settings.h"
#include "app/setup/recent_project_list.h"
#include "app/setup/setup_sequence.h"
#include "app/setup/setup_upgrade.h"
#include "app/setup/zoom_snapshots_section.h"
#include "core/setup/ini_file.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_type.h"
#include "editor/profiles/tracks_region_type.h"
#include "engine/settings/engine_preferences.h"
#include "engine/settings/interface_settings.h"
#include "engine/settings/metronome_settings.h"
#include "fuzz/support/fuzz_input_file.h"
#include "model/arrangement/arrangement.h"

namespace {

struct Records {
  NewProjectSettings newProject;
  FolderSettings folders;
  RecentProjectList recent;
  InterfaceSettings interfaces;
  EnginePreferences preferences;
  MetronomeSettings metronome;
  ZoomSnapshots snapshots = InitialDefaultZoomSnapshots();
  EditorProfileList profiles{[] { return std::make_unique<EditorProfile>(); }};
  FavoriteFolderList favorites;

  PlaceholderFolders Places() const { return {L"/tmp/Docs", L"/tmp/Program/", L"/tmp/AppData"}; }
  SetupRecords View() {
    return {Places(), newProject, folders, recent, interfaces, preferences, metronome, snapshots, profiles};
  }
  // The application's own sections that live in records of their own.
  SetupLoadHooks LoadHooks() {
    SetupLoadHooks hooks;
    hooks.favoriteFolders = [this](IniFile& file) { LoadFavoriteFolders(file, Places(), favorites); };
    return hooks;
  }
  SetupSaveHooks SaveHooks() {
    SetupSaveHooks hooks;
    hooks.favoriteFolders = [this](IniFile& file) { SaveFavoriteFolders(file, Places(), favorites); };
    return hooks;
  }
};

// Every favourite needs a line of its own in the input.
constexpr std::size_t kMaxFavoriteFoldersInFuzzInput = 1 << 20;

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The panes' heights as the properties dialog allows them, and the Tracks
// pane's row space, whatever the file said.
void CheckRegionRanges(const EditorProfile& profile) {
  const RegionTypeList& regions = profile.Regions();
  for (const RegionType* region = regions.First(); region != nullptr; region = regions.Next(region)) {
    if (!InRange(region->minHeight, 0, RegionType::kDefaultMaxHeight) ||
        !InRange(region->maxHeight, region->minHeight, RegionType::kDefaultMaxHeight) ||
        !InRange(region->lastHeight, 0, RegionType::kDefaultMaxHeight))
      std::abort();
    if (const auto* tracks = dynamic_cast<const TracksRegionType*>(region))
      if (!InRange(tracks->trackSpace, 0, TracksRegionType::kMaxTrackSpace)) std::abort();
  }
}

void CheckRanges(const Records& r) {
  const MetronomeSettings& m = r.metronome;
  if (!InRange(m.midiChannel, 0, 15) || !InRange(m.noteBar, 0, 127) || !InRange(m.noteBeat, 0, 127) ||
      !InRange(m.velocityBar, 0, 127) || !InRange(m.velocityBeat, 0, 127) || !InRange(m.audioChannel, 0, 126) ||
      !InRange(m.gainBar, MetronomeSettings::kMinGain, MetronomeSettings::kMaxGain) ||
      !InRange(m.gainBeat, MetronomeSettings::kMinGain, MetronomeSettings::kMaxGain) ||
      !InRange(m.rollBackBars, 0, 99) || !InRange(m.rollBackBeats, 0, 99))
    std::abort();
  const EnginePreferences& p = r.preferences;
  if (p.offlineBufferSize % 16 != 0 || !InRange(p.offlineBufferSize, 0, 4096) || !InRange(p.maxCompTakes, 1, 99) ||
      !InRange(p.newSoundFileFormat, 0, 2) || !InRange(p.compConversion, 0, 2))
    std::abort();
  if (r.interfaces.midiInputs.size() > std::size_t(kMaxMidiPortEntries) ||
      r.interfaces.midiOutputs.size() > std::size_t(kMaxMidiPortEntries) ||
      r.interfaces.audioInterfaces.size() > std::size_t(kMaxAudioInterfaceEntries) || r.interfaces.mtcFrameRate > 3)
    std::abort();
  if (!InRange(r.snapshots.count, 0, kMaxZoomSnapshots) || r.profiles.Count() > std::size_t(kMaxEditorProfiles) ||
      !InRange(r.recent.MaxCount(), 0, 99) || r.recent.Entries().size() > std::size_t(r.recent.MaxCount()))
    std::abort();
  // A folder count is no promise: only the paths present are read.
  if (r.favorites.Count() > kMaxFavoriteFoldersInFuzzInput) std::abort();
  for (std::size_t i = 0; i < r.profiles.Count(); ++i) CheckRegionRanges(r.profiles.At(i));
}

std::string SavedText(Records& records, tarvik_fuzz::FuzzInputFile& output) {
  const std::wstring& path = output.Write(nullptr, 0);
  {
    IniFile saved(path);
    SaveSetupSections(saved, records.View(), records.SaveHooks());
  }
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The text a load of this text and a save give.
std::string Resaved(const std::string& text, tarvik_fuzz::FuzzInputFile& input, tarvik_fuzz::FuzzInputFile& output) {
  Records records;
  {
    IniFile file(input.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    LoadSetupSections(file, records.View(), records.LoadHooks());
  }
  return SavedText(records, output);
}

}  // namespace

// Every setup save writes its file through to the disk; on a memory file
// system the target runs several times faster.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::error_code error;
  if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", error)) setenv("TMPDIR", "/dev/shm", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".ini");
  static tarvik_fuzz::FuzzInputFile firstOutput(".first.ini");
  static tarvik_fuzz::FuzzInputFile secondOutput(".second.ini");
  Records records;
  {
    IniFile file(input.Write(data, size));
    LoadSetupSections(file, records.View(), records.LoadHooks());
    UpgradeSetup(file, records.profiles);
  }
  CheckRanges(records);
  // What was saved reads back as what wrote it: a load of a saved text and a
  // save again give the same text. The first save may still drop a value
  // the setup file cannot hold (a lone line end inside it), so the check
  // starts from the second.
  const std::string first = SavedText(records, firstOutput);
  const std::string second = Resaved(first, firstOutput, secondOutput);
  if (Resaved(second, firstOutput, secondOutput) != second) std::abort();
  return 0;
}
