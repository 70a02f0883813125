/*
 * Moves preference values between the application's records and the Preferences dialog. One
 * function gathers a snapshot from the folder, general, engine, appearance and metric records;
 * applying a plan writes the values back in three stages, folders first, then engine and plug-ins,
 * then editors and appearance, and queues the plan's notices last. The dialog reaches both
 * directions, and the system lists and pickers it needs, through callbacks that hold the
 * application by reference, so the application must outlive them.
 */
#include "program/application/program_preferences_dialog.h"

#include <windows.h>

#include <cwchar>

#include "program/application/application.h"
#include "core/files/path_utils.h"
#include "core/project_lock.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/vst_host.h"
#include "devices/midi/midi_driver.h"
#include "dialogs/app/file_dialog_preset.h"
#include "dialogs/app/preferences_dialog.h"
#include "dialogs/app/undo_levels_change.h"
#include "engine/playback/playback_engine.h"
#include "gui/windows/folder_browser_dialog.h"
#include "gui/windows/font_chooser_dialog.h"
#include "gui/windows/scrollbar_size.h"
#include "model/objects/model_settings.h"
#include "samples/sample_block_cache.h"

namespace {

constexpr int kSmallestScrollbar = 12;
constexpr int kLargestScrollbar = 64;
// Upper bound for the device loop, which ends it even if the driver never reports an error.
constexpr std::uint32_t kMostMidiDevices = 256;

}  // namespace

PreferencesValues CurrentProgramPreferences(Application& app) {
  PreferencesValues v;
  const FolderSettings& folders = app.Folders();
  v.projectRoot = folders.Path(FolderPath::kProjectRoot);
  v.projectTemplateRoot = folders.Path(FolderPath::kProjectTemplateRoot);
  v.trackTemplateRoot = folders.Path(FolderPath::kTrackTemplateRoot);
  v.wallpaperFile = app.Appearance().WallpaperFile;
  v.recentMaxCount = app.RecentProjects().MaxCount();
  v.engine = app.Preferences();
  const GeneralSettings& g = app.General();
  v.releaseDrivers = g.releaseDrivers;
  v.cacheMaxMemMB = g.cacheMaxMemMB;
  v.cachePath = folders.Path(FolderPath::kCache);
  v.metronome = app.Metronome();
  v.reWire = g.reWire;
  v.jBridge = g.jBridge;
  for (int i = 0; i < kPluginScanFolderCount; ++i) v.pluginScanPaths[std::size_t(i)] = folders.Plugin64ScanPath(i);
  v.pluginAutoSearch = g.pluginAutoSearch;
  v.pluginKnobMode = g.pluginKnobMode;
  v.autoPower = g.autoPower;
  v.animations = g.animations;
  v.toolMenus = g.toolMenus;
  v.dragScrollWidth = g.dragScrollWidth;
  v.dragScrollPixPerSec = g.dragScrollPixPerSec;
  {
    // The undo level count is read under the shared project lock; the inner block ends the lock
    // before the remaining settings are gathered.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    v.undoLevels = SeqUndoLevels();
  }
  v.buttonSize = app.Metrics().ButtonSize;
  v.scrollbarSize = ScrollbarSize();
  // A stored size of 0 stands for no chosen size, so the dialog shows the system's scrollbar width
  // limited to 12 through 64: a width of 17 stays 17, 8 becomes 12 and 80 becomes 64. A nonzero
  // stored size is shown as it is.
  if (v.scrollbarSize == 0)
    v.scrollbarSize = std::clamp(GetSystemMetrics(SM_CXVSCROLL), kSmallestScrollbar, kLargestScrollbar);
  const AppearanceSettings& a = app.Appearance();
  v.fontName = a.FontName;
  v.fontScale = a.FontScale;
  v.buttonRoundness = app.Metrics().ButtonRoundness;
  v.sliderKnobRoundness = a.SliderKnobRoundness;
  v.sliderKnobGlass = a.SliderKnobGlass;
  v.textureFile = a.TextureFile;
  v.textureDye = a.TextureDye;
  v.guideFile = a.GuideFile;
  return v;
}

namespace {

std::vector<std::wstring> MidiOutputDevices() {
  std::vector<std::wstring> names;
  MidiDriver& driver = SystemMidiDriver();
  // Devices are asked for by consecutive number until one fails. With three devices, numbers 0 to
  // 2 succeed and 3 ends the loop, so a name's place in the list is also its device number.
  for (std::uint32_t device = 0; device < kMostMidiDevices; ++device) {
    MidiCaps caps;
    if (driver.Capabilities(MidiDirection::Output, device, caps) != kMidiNoError) break;
    names.push_back(caps.name);
  }
  return names;
}

// Returns the set of processors this process may run on, one bit each, or no value when Windows
// refuses the query. The call also needs a place for the system mask, which is not passed on.
std::optional<std::uint64_t> ProcessAffinity() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return std::nullopt;
  return static_cast<std::uint64_t>(process);
}

void ApplyFolders(Application& app, const PreferencesValues& v) {
  FolderSettings& folders = app.Folders();
  // The setter's result decides whether the follow-up runs, so an apply that leaves the folder
  // alone causes no needless work. The new path is stored before the application acts on it and
  // before listeners hear of the change.
  if (folders.SetProjectRootPath(v.projectRoot)) {
    app.ApplyProjectRootFolder();
    app.FolderSettingsChanged.Emit();
  }
  if (folders.SetProjectTemplateRootPath(v.projectTemplateRoot)) app.ScanProjectTemplateFolders();
  if (folders.SetTrackTemplateRootPath(v.trackTemplateRoot)) app.ScanTrackTemplateFolders();
  app.SetWallpaper(v.wallpaperFile);
  app.RecentProjects().SetMaxCount(v.recentMaxCount);
}

void ApplyEngineAndPlugins(Application& app, const PreferencesPlan& plan) {
  const PreferencesValues& v = plan.values;
  GeneralSettings& g = app.EditGeneral();
  g.releaseDrivers = v.releaseDrivers;
  g.cacheMaxMemMB = v.cacheMaxMemMB;
  // The limit is recorded in the settings even when there is no cache object; an existing cache
  // also receives it at once.
  if (SampleBlockCache* cache = app.GetSampleBlockCache()) cache->SetMaxMemMB(v.cacheMaxMemMB);
  if (app.Folders().SetCachePath(v.cachePath)) app.ApplyCacheFolder();
  g.reWire = v.reWire;
  g.jBridge = v.jBridge;
  // An empty bridgeUse means the plan asks for no change. Otherwise only the use flag is new, and
  // the host's present bridge path is handed back to it unchanged.
  if (plan.bridgeUse)
    if (VstHost* host = app.GetVstHost()) host->SetBridge(host->BridgePath(), *plan.bridgeUse);
  bool scanFoldersChanged = false;
  for (int i = 0; i < kPluginScanFolderCount; ++i)
    scanFoldersChanged |= app.Folders().SetPlugin64ScanPath(i, v.pluginScanPaths[std::size_t(i)]);
  if (scanFoldersChanged) app.FolderSettingsChanged.Emit();
  g.pluginAutoSearch = v.pluginAutoSearch;
  // The comparison must come before the assignment, since it is what keeps the instance library
  // from being told of an unchanged knob mode.
  if (v.pluginKnobMode != g.pluginKnobMode) {
    g.pluginKnobMode = v.pluginKnobMode;
    if (InstanceLibrary* library = app.GetInstanceLibrary()) library->SetKnobMode(v.pluginKnobMode);
  }
  // Both records are updated before the engine is posted its copy and before the signal goes out,
  // so a listener that reads the application sees the new values. Without an engine the values are
  // still kept.
  app.Preferences() = v.engine;
  app.Metronome() = v.metronome;
  if (PlaybackEngine* engine = app.GetPlaybackEngine()) engine->PostSettings(v.engine, v.metronome);
  app.PreferencesChanged.Emit();
}

void ApplyEditorsAndAppearance(Application& app, const PreferencesValues& v) {
  GeneralSettings& g = app.EditGeneral();
  g.autoPower = v.autoPower;
  g.animations = v.animations;
  g.toolMenus = v.toolMenus;
  g.dragScrollWidth = v.dragScrollWidth;
  g.dragScrollPixPerSec = v.dragScrollPixPerSec;
  // Goes through a call that is given the open projects as well as the new count, rather than
  // writing a setting alone.
  ChangeSeqUndoLevels(app.OpenProjects(), v.undoLevels);
  app.SetButtonSize(v.buttonSize);
  SetScrollbarSize(v.scrollbarSize);
  app.SetFontName(v.fontName);
  app.SetFontScale(v.fontScale);
  app.SetButtonRoundness(v.buttonRoundness);
  app.SetSliderKnobRoundness(v.sliderKnobRoundness);
  app.SetSliderKnobGlass(v.sliderKnobGlass);
  app.SetTexture(v.textureFile, v.textureDye);
  app.SetGuideFile(v.guideFile);
}

std::optional<std::wstring> ChooseFont(WindowBase& owner, const std::wstring& face) {
  LOGFONTW start{};
  // At most 31 characters are copied into the 32-character field, and the zeroed structure
  // supplies the terminator; a 40-character name is cut to its first 31. An empty name leaves the
  // chooser without an initial font.
  wcsncpy(start.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  FontChooserDialog chooser;
  if (!face.empty()) chooser.initialFont = &start;
  // Any result other than 1, the value of IDOK, yields no font, which keeps a cancelled choice
  // distinct from a chosen name.
  if (RunModalDialog(chooser, &owner) != 1) return std::nullopt;
  return chooser.faceName;
}

}  // namespace

void ApplyProgramPreferences(Application& app, const PreferencesPlan& plan) {
  ApplyFolders(app, plan.values);
  ApplyEngineAndPlugins(app, plan);
  ApplyEditorsAndAppearance(app, plan.values);
  if (!plan.notices.empty()) app.QueueMessage(plan.notices, false);
}

void ShowProgramPreferences(Application& app, WindowBase* owner, PreferencesStart start) {
  PreferencesDialogServices s;
  s.current = [&app] { return CurrentProgramPreferences(app); };
  // Lists the names from the application's interface settings, whereas the next callback asks the
  // MIDI driver for the devices present.
  s.midiOutputInterfaces = [&app] {
    std::vector<std::wstring> names;
    for (const MidiOutputEntry& output : app.Interfaces().midiOutputs) names.push_back(output.name);
    return names;
  };
  s.midiOutputDevices = MidiOutputDevices;
  s.affinityMask = ProcessAffinity;
  // Bridge detection is settled once, when the dialog is opened; it needs both a host and a
  // nonempty bridge path.
  const VstHost* host = app.GetVstHost();
  s.bridgeDetected = host != nullptr && !host->BridgePath().empty();
  s.windows64 = sizeof(void*) == 8;
  s.pathExists = [](const std::wstring& path) { return FileExists(path); };
  s.apply = [&app](const PreferencesPlan& plan, const PreferencesValues&) { ApplyProgramPreferences(app, plan); };
  s.browseFolder = [](WindowBase& owner, const std::wstring& title, const std::wstring& start) {
    return ChooseFolder(&owner, title, start);
  };
  s.chooseImage = [&app](const std::wstring& path) { return app.FilePresets().LoadImage(nullptr, path); };
  s.chooseGuide = [&app](const std::wstring& path) { return app.FilePresets().LoadGuide(nullptr, path); };
  s.chooseFont = ChooseFont;
  ShowPreferencesDialog(owner, std::move(s), start);
}
