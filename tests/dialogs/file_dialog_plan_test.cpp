// How every file picker starts: title, file types, extension, mode, start
// folder and initial name, and the browse folder that keeps where the user
// ended.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/catalogue/text_catalogue.h"
#include "dialogs/app/file_dialog_plan.h"
#include "model/sounds/sound_settings.h"

namespace {

// The documents folder handed to each plan. It is the expected start folder for a kind whose
// browse folder is unset and for the report, which keeps none; the comparisons include its
// trailing backslash.
constexpr const wchar_t* kDocuments = L"C:\\Docs\\";

// Gives each test a text catalogue and a filled set of browse folders. Plan() reads the folders at
// the time of the call, so a test can end a dialog with RememberFileDialogEnd() and see the effect
// in the next plan.
class FileDialogPlanTest : public ::testing::Test {
 protected:
  FileDialogPlanTest() {
    catalogue_.LoadDefaults();
    SetTextCatalogue(&catalogue_);
    // The setup, colour and note map folders are not in this list, so their plans fall back to
    // kDocuments. Adding one of them here would break the folders expected in the table below.
    const FolderPath browse[] = {FolderPath::kProjectBrowse, FolderPath::kProjectTemplateBrowse,
                                 FolderPath::kTrackTemplateBrowse, FolderPath::kMediaBrowse,
                                 FolderPath::kPluginBrowse, FolderPath::kHardwareBrowse,
                                 FolderPath::kPresetBrowse, FolderPath::kImageBrowse, FolderPath::kGuideBrowse};
    // Enum value n is stored as C:\Bn, so no two kinds share a folder and a plan that takes the
    // wrong one fails its comparison.
    for (FolderPath which : browse) folders.SetPath(which, L"C:\\B" + std::to_wstring(static_cast<int>(which)));
    // Differs from the 0 expected of the other presets, so a remembered filter can be told from
    // the default one.
    folders.mediaBrowseFilterIndex = 3;
  }
  ~FileDialogPlanTest() override {
    // The destructor body runs before the members go, so the shared pointer is cleared while
    // catalogue_ still exists.
    SetTextCatalogue(nullptr);
    // The format is also set outside the fixture. Without this line the aiff of the table test
    // would carry over into later tests of the same process.
    SetNewSoundFileFormat(L"wav");
  }
  FileDialogPlan Plan(FilePreset preset, const FileDialogRequest& request = {}) const {
    return PlanFileDialog(preset, request, folders, kDocuments);
  }
  // Has to build the same string as the loop in the constructor, because the expected folders come
  // from here.
  static std::wstring Browse(FolderPath which) { return L"C:\\B" + std::to_wstring(static_cast<int>(which)); }

  TextCatalogue catalogue_;
  FolderSettings folders;
};

// Runs each row twice: once with no path, where the plan must start in the kind's folder with an
// empty name, and once with a full path, which only some presets take up.
TEST_F(FileDialogPlanTest, EveryPresetHasItsTitleFiltersExtensionModeAndFolders) {
  // A value other than the wav that the destructor sets, so the two sound rows show that their
  // extension follows this setting.
  SetNewSoundFileFormat(L"aiff");
  using P = FilePreset;
  using L = FileFilterList;
  using F = FolderPath;
  constexpr auto kOpen = FileDialogMode::Open;
  constexpr auto kSeveral = FileDialogMode::OpenSeveral;
  constexpr auto kSave = FileDialogMode::Save;
  constexpr std::optional<FolderPath> kNotKept;
  const std::wstring given = L"Given 'x'";
  const std::wstring path = L"D:\\Work\\Name.ext";
  // One row of the table. The kind matters for the two preset file rows: 6 gives the SysEx list
  // with syx, 7 the Program list with fxp, and the other values tried, 3 and 0, the Bank list with
  // fxb.
  struct Case {
    P preset;
    std::int32_t kind;
    std::wstring title;  // given: the caller's
    L filters;
    const wchar_t* extension;
    FileDialogMode mode;
    std::wstring folder;  // with no path passed
    std::optional<FolderPath> kept;
    // When false, a passed path must be ignored altogether: the folder stays the one above and the
    // name stays empty.
    bool takesPath;
  };
  const Case cases[] = {
      {P::OpenProject, 0, L"Open Project", L::Project, L"tvk", kOpen, Browse(F::kProjectBrowse), F::kProjectBrowse, false},
      {P::SaveProject, 0, given, L::Project, L"tvk", kSave, Browse(F::kProjectBrowse), F::kProjectBrowse, true},
      {P::SaveProjectTemplate, 0, given, L::Project, L"tvk", kSave, Browse(F::kProjectTemplateBrowse),
       F::kProjectTemplateBrowse, true},
      {P::SaveTrackTemplate, 0, given, L::Project, L"tvk", kSave, Browse(F::kTrackTemplateBrowse),
       F::kTrackTemplateBrowse, true},
      {P::ImportMedia, 0, L"Import Media", L::Media, L"tvk", kSeveral, Browse(F::kMediaBrowse), F::kMediaBrowse, false},
      {P::OpenSound, 0, given, L::Sound, L"aiff", kOpen, Browse(F::kMediaBrowse), F::kMediaBrowse, true},
      {P::SaveSound, 0, given, L::Sound, L"aiff", kSave, Browse(F::kMediaBrowse), F::kMediaBrowse, true},
      {P::SaveMidiFile, 0, given, L::Midi, L"mid", kSave, Browse(F::kMediaBrowse), F::kMediaBrowse, true},
      {P::ImportPlugins, 0, L"Import Plugin", L::Plugin, L"dll", kSeveral, Browse(F::kPluginBrowse), F::kPluginBrowse,
       false},
      {P::OpenPlugin, 0, given, L::Plugin, L"dll", kOpen, Browse(F::kPluginBrowse), F::kPluginBrowse, true},
      {P::ImportHardwareDefinition, 0, L"Import Hardware Definition", L::DeviceDefinition, L"tvk", kOpen,
       Browse(F::kHardwareBrowse), F::kHardwareBrowse, false},
      {P::LoadPluginPresets, 0, L"Load VST Plugin Preset", L::Preset, L"fxp", kSeveral, Browse(F::kPresetBrowse),
       F::kPresetBrowse, false},
      {P::LoadPluginPreset, 0, L"Load VST Plugin Preset", L::Preset, L"fxp", kOpen, Browse(F::kPresetBrowse),
       F::kPresetBrowse, false},
      {P::LoadPresetFile, 6, L"Load MIDI Sysex Message", L::SysEx, L"syx", kOpen, Browse(F::kPresetBrowse),
       F::kPresetBrowse, true},
      {P::LoadPresetFile, 7, L"Load VST Plugin Preset", L::Program, L"fxp", kOpen, Browse(F::kPresetBrowse),
       F::kPresetBrowse, true},
      {P::LoadPresetFile, 3, L"Load VST Plugin Preset", L::Bank, L"fxb", kOpen, Browse(F::kPresetBrowse),
       F::kPresetBrowse, true},
      {P::SavePresetFile, 6, L"Save MIDI Sysex Message", L::SysEx, L"syx", kSave, Browse(F::kPresetBrowse),
       F::kPresetBrowse, true},
      {P::SavePresetFile, 7, L"Save VST Plugin Preset", L::Program, L"fxp", kSave, Browse(F::kPresetBrowse),
       F::kPresetBrowse, true},
      {P::SavePresetFile, 0, L"Save VST Plugin Preset", L::Bank, L"fxb", kSave, Browse(F::kPresetBrowse),
       F::kPresetBrowse, true},
      {P::LoadSetup, 0, L"Load Setup", L::Setup, L"ini", kOpen, kDocuments, F::kSetupBrowse, false},
      {P::SaveSetup, 0, L"Save Setup", L::Setup, L"ini", kSave, kDocuments, F::kSetupBrowse, false},
      {P::LoadColorTheme, 0, L"Load Color Theme", L::Setup, L"ini", kOpen, kDocuments, F::kColorBrowse, false},
      {P::SaveColorTheme, 0, L"Save Color Theme", L::Setup, L"ini", kSave, kDocuments, F::kColorBrowse, false},
      {P::LoadNoteMap, 0, L"Load Note Map", L::Setup, L"ini", kOpen, kDocuments, F::kNoteMapBrowse, false},
      {P::SaveNoteMap, 0, L"Save Note Map", L::Setup, L"ini", kSave, kDocuments, F::kNoteMapBrowse, false},
      {P::LoadImage, 0, L"Load Image", L::Image, L"", kOpen, Browse(F::kImageBrowse), F::kImageBrowse, true},
      {P::LoadGuide, 0, L"Load Tarvik Guide", L::Markdown, L"", kOpen, Browse(F::kGuideBrowse), F::kGuideBrowse, true},
      {P::SaveReport, 0, L"Save Report", L::Text, L"txt", kSave, kDocuments, kNotKept, true},
  };
  // Collects the distinct presets, so the three LoadPresetFile rows count once. The size check
  // after the loop fails when a preset is added to the enum and its count without a row here.
  std::set<FilePreset> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.preset) << " kind " << c.kind);
    seen.insert(c.preset);
    // The caller's title is passed for each preset, also for those with a fixed title, so those
    // rows prove that it is ignored there.
    const FileDialogPlan bare = Plan(c.preset, {given, L"", c.kind});
    EXPECT_EQ(bare.title, c.title);
    EXPECT_EQ(bare.filterList, c.filters);
    // The 3 is the index stored by the fixture; it must reach Import Media alone, although the
    // sound and MIDI file presets share its folder.
    EXPECT_EQ(bare.filterIndex, c.preset == P::ImportMedia ? 3 : 0);
    EXPECT_EQ(bare.defaultExtension, c.extension);
    EXPECT_EQ(bare.mode, c.mode);
    EXPECT_EQ(bare.folder, c.folder);
    EXPECT_EQ(bare.fileName, L"");
    EXPECT_EQ(bare.remembered, c.kept);
    EXPECT_EQ(bare.remembersFilter, c.preset == P::ImportMedia);

    const FileDialogPlan withPath = Plan(c.preset, {given, path, c.kind});
    EXPECT_EQ(withPath.folder, c.takesPath ? L"D:\\Work\\" : c.folder);
    EXPECT_EQ(withPath.fileName, c.takesPath ? L"Name.ext" : L"");
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kFilePresetCount));
}

// The strings alternate between the text shown and its pattern, so 12 entries are six filters and
// the last pair, at 10 and 11, is the one for all files.
TEST_F(FileDialogPlanTest, FilterListsEndWithAllFiles) {
  const auto media = FileFilterStrings(FileFilterList::Media);
  ASSERT_EQ(media.size(), 12u);
  EXPECT_EQ(media[0], L"All Media Files (*.tvk;*.mid;*.wav;*.aif;*.aiff)");
  EXPECT_EQ(media[1], L"*.tvk;*.mid;*.wav;*.aif;*.aiff");
  EXPECT_EQ(media[10], L"All Files (*.*)");
  EXPECT_EQ(media[11], L"*.*");
  EXPECT_EQ(FileFilterStrings(FileFilterList::Text),
            (std::vector<std::wstring>{L"Text Files (*.txt)", L"*.txt", L"All Files (*.*)", L"*.*"}));
}

// A bare name has no folder part to start from. The name is kept, and the folder comes from the
// browse folder of the preset, just as with no path at all.
TEST_F(FileDialogPlanTest, APathWithoutAFolderStartsInTheBrowseFolderWithItsName) {
  const FileDialogPlan plan = Plan(FilePreset::SaveProject, {L"Save Project 'Song'", L"Song.tvk"});
  EXPECT_EQ(plan.folder, Browse(FolderPath::kProjectBrowse));
  EXPECT_EQ(plan.fileName, L"Song.tvk");
}

// Covers the three outcomes of ending a dialog: the folder is stored for the plan's kind, it is
// turned down because it is not absolute, or the plan keeps no folder at all.
TEST_F(FileDialogPlanTest, TheFolderAUserEndedInIsKeptForItsKindOnly) {
  const FileDialogPlan setup = Plan(FilePreset::SaveSetup);
  // The plan carries the kind to store under, so a folder kept by Save Setup shows up in Load
  // Setup. Load Color Theme uses the same file types but has its own kind, and therefore still
  // starts in kDocuments.
  RememberFileDialogEnd(setup, L"E:\\Setups\\", 0, folders);
  EXPECT_EQ(Plan(FilePreset::LoadSetup).folder, L"E:\\Setups\\");
  EXPECT_EQ(Plan(FilePreset::LoadColorTheme).folder, kDocuments);

  // A relative folder must leave the stored one as it was, so the next plan still starts in the
  // fixture's project folder.
  RememberFileDialogEnd(Plan(FilePreset::OpenProject), L"relative\\folder", 0, folders);
  EXPECT_EQ(Plan(FilePreset::OpenProject).folder, Browse(FolderPath::kProjectBrowse));

  // The report's folder is never kept.
  const FolderSettings before = folders;
  // The report's plan has an empty kind, so nothing may be written. The loop compares each folder
  // kind with the copy taken before the call, which would also catch a write to an unrelated one.
  RememberFileDialogEnd(Plan(FilePreset::SaveReport), L"E:\\Reports\\", 0, folders);
  for (int which = 0; which < kFolderPathCount; ++which)
    EXPECT_EQ(folders.Path(FolderPath(which)), before.Path(FolderPath(which)));
}

// The index starts at 3 from the fixture, becomes 2 when Import Media ends, and has to come back
// in the next Import Media plan.
TEST_F(FileDialogPlanTest, ImportMediaKeepsTheFilterChosenLast) {
  RememberFileDialogEnd(Plan(FilePreset::ImportMedia), L"E:\\Media\\", 2, folders);
  EXPECT_EQ(folders.mediaBrowseFilterIndex, 2);
  EXPECT_EQ(Plan(FilePreset::ImportMedia).filterIndex, 2);
  // Save Sound ends in the same media folder but its plan does not remember a filter, so the 0
  // passed here must not replace the 2.
  RememberFileDialogEnd(Plan(FilePreset::SaveSound, {L"t", L""}), L"E:\\Media\\", 0, folders);
  EXPECT_EQ(folders.mediaBrowseFilterIndex, 2) << "only Import Media keeps its filter";
}

}  // namespace
