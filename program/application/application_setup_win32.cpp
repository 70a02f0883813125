// The application's sections of the setup file, read when the window layout
// is restored and written when it is saved, in the order of the setup
// sequence; entries whose owner is not in the program are kept as read.

#include <windows.h>

#include "program/application/application.h"
#include "program/application/main_window.h"
#include "app/lists/favorite_folders_section.h"
#include "app/setup/path_placeholders.h"
#include "core/project_lock.h"
#include "core/setup/setup_value_forms.h"
#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
#include "dialogs/edit/adjust_points_dialog.h"
#include "dialogs/edit/adjust_sound_events_dialog.h"
#include "dialogs/edit/adjust_timing_dialog.h"
#include "dialogs/edit/adjust_transposition_dialog.h"
#include "dialogs/edit/adjust_velocities_dialog.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/vst_host.h"
#include "devices/surfaces/control_surface_manager.h"
#include "engine/playback/playback_engine.h"
#include "gui/windows/window_manager.h"
#include "model/objects/model_settings.h"
#include "model/project/project_settings.h"

// LoadSetup and SaveSetup both take their records from here, so the two work on the same members.
// The values are matched to the fields of SetupRecords by position, so a new member has to go in
// at the same place in both.
SetupRecords Application::Records() {
  return {Placeholders(), newProject_,   folders_,        recentProjects_, interfaces_,
          preferences_,   metronome_,    zoomSnapshots_,  editorProfiles_};
}

// Only fills in the hooks; LoadSetupSections decides when each one runs, so the order of the
// assignments here has no effect. The hooks change members of the application directly and pass
// new values on to those components that exist at the time.
bool Application::LoadSetup(IniFile& setup) {
  // Remembered before the sections are read, so that SaveSetup can write back the entries that
  // nothing else wrote.
  keptSetup_.Remember(setup);
  SetupLoadHooks hooks;
  hooks.colorsAndAppearance = [this](IniFile& file) { LoadAppearanceSettings(file); };
  hooks.settings = [this](IniFile& file) {
    // The loader fills general_ and reports which settings changed, so signals and component calls
    // follow only for those. The cursor link is the exception: it is passed on each time, so that
    // the transport's copy agrees with general_.
    const GeneralSettingsChanges changes = LoadGeneralSettings(file, general_);
    if (changes.linkProjectWindows) LinkProjectWindowsChanged.Emit();
    SetLinkEditAndPlayCursor(general_.linkEditAndPlayCursor);
    // The bridge is switched on only when it has a path: with the setting on and an empty path,
    // the host is told false.
    if (changes.jBridge && vstHost_) vstHost_->SetBridge(vstHost_->BridgePath(), general_.jBridge && !vstHost_->BridgePath().empty());
    if (changes.pluginKnobMode && instanceLibrary_) instanceLibrary_->SetKnobMode(general_.pluginKnobMode);
  };
  // The signal is emitted last, so its listeners find the caches opened and the template folders
  // scanned for the new paths.
  hooks.foldersLoaded = [this] {
    ApplyProjectRootFolder();
    ScanTrackTemplateFolders();
    ScanProjectTemplateFolders();
    ApplyCacheFolder();
    SetDocumentsFolderPath(documentsPath_);
    FolderSettingsChanged.Emit();
  };
  hooks.lateSettings = [this](IniFile& file) {
    // Undo histories read the limit under the shared lock.
    if (auto levels = ReadSeqUndoLevels(file)) {
      // The lock covers only the change of the limit, not the reading of the file. When the file
      // has no such entry, no lock is taken and the present limit stays.
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      SetSeqUndoLevels(*levels);
    }
    // Kept for the next save; the guide itself is read at start-up only.
    if (auto guide = ReadSetupText(file, "Settings", "GuideFile"))
      SetGuideFile(ExpandPathPlaceholders(Placeholders(), *guide));
  };
  hooks.exportSettings = [this](IniFile& file) { LoadExportSettings(file, general_); };
  hooks.favoriteFolders = [this](IniFile& file) {
    if (LoadFavoriteFolders(file, Placeholders(), favoriteFolders_).listReplaced) FavoriteFoldersChanged.Emit();
  };
  hooks.interfacesLoaded = [this](const InterfaceSettings& settings) { StoreInterfaceSettings(settings); };
  // Preferences and metronome values are posted to the engine as settings, without the reopening
  // of devices that a change of interfaces asks for.
  hooks.deviceSettingsChanged = [this](const EnginePreferences& preferences, const MetronomeSettings& metronome) {
    if (playbackEngine_) playbackEngine_->PostSettings(preferences, metronome);
  };
  hooks.controlSurfaces = [this](IniFile& file) {
    if (controlSurfaces_) controlSurfaces_->LoadSettings(file);
  };
  hooks.editDialogs = [](IniFile& file) {
    AdjustTimingDialog::LoadSettings(file);
    AdjustTranspositionDialog::LoadSettings(file);
    AdjustVelocitiesDialog::LoadSettings(file);
    AdjustPointsDialog::LoadSettings(file);
    AdjustSoundEventsDialog::LoadSettings(file);
  };
  hooks.deliverPending = [] { SignalQueue::DeliverPending(); };
  return LoadSetupSections(setup, Records(), hooks);
}

bool Application::SaveSetup(IniFile& setup) {
  SetupSaveHooks hooks;
  hooks.identityColorsAndAppearance = [this](IniFile& file) {
    const ProgramVersionInfo& version = Version();
    // The three numbers are joined with dots: major 2, minor 5 and build 17 give 2.5.17.
    file.SetValue("Identity", "ApplicationVersion",
                  std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                      std::to_string(version.build));
    SaveAppearanceSettings(file);
  };
  hooks.settings = [this](IniFile& file) {
    // Written only while there is a debug log, and then as true; otherwise this line adds no
    // entry.
    if (debugLog_) WriteSetupBool(file, "Settings", "DebugLog", true);
    // This setting is kept by the window manager and not in general_, so it can be written here
    // only while a manager exists.
    if (const WindowManager* manager = CurrentWindowManager())
      WriteSetupBool(file, "Settings", "PreferTouchInput", manager->preferTouchInput);
    SaveGeneralSettings(file, general_);
    {
      // The inner block ends the shared lock as soon as the limit is read, so the lock is not held
      // for the rest of the save. It pairs with the exclusive lock under which LoadSetup sets the
      // limit.
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      file.SetInt("Settings", "SeqUndoLevels", SeqUndoLevels());
    }
    // The counterpart of ExpandPathPlaceholders in LoadSetup. Both sides must use the same
    // placeholder folders, or the path read back would differ from the one saved.
    WriteSetupText(file, "Settings", "GuideFile", CompressPathPlaceholders(Placeholders(), Appearance().GuideFile));
  };
  hooks.controlSurfaces = [this](IniFile& file) {
    if (controlSurfaces_) controlSurfaces_->SaveSettings(file);
  };
  hooks.openProjects = [this](IniFile& file) { SaveOpenProjectRecord(file); };
  hooks.exportSettings = [this](IniFile& file) { SaveExportSettings(file, general_); };
  hooks.favoriteFolders = [this](IniFile& file) { SaveFavoriteFolders(file, Placeholders(), favoriteFolders_); };
  hooks.editDialogs = [](IniFile& file) {
    AdjustTimingDialog::SaveSettings(file);
    AdjustSoundEventsDialog::SaveSettings(file);
    AdjustTranspositionDialog::SaveSettings(file);
    AdjustVelocitiesDialog::SaveSettings(file);
    AdjustPointsDialog::SaveSettings(file);
  };
  SaveSetupSections(setup, Records(), hooks);
  // Has to come after all sections are written, since only then is it known which remembered
  // entries are still missing from the file.
  keptSetup_.WriteMissing(setup);
  return true;
}

void Application::StoreInterfaceSettings(const InterfaceSettings& settings) {
  // The caller may pass interfaces_ itself, which Records hands to the loader; there is then
  // nothing to copy, but the signal and the reopening below still follow.
  if (&settings != &interfaces_) interfaces_ = settings;
  InterfaceSettingsChanged.Emit();
  WindowManager* manager = CurrentWindowManager();
  // The devices are reopened directly only once the main window is shown and an engine exists. In
  // other cases, such as a setup read before the window appears, the work is left to the posted
  // reaction. Each pointer is tested before it is used, so a missing manager or window counts as
  // not shown.
  const bool mainShown = manager != nullptr && manager->mainWindow != nullptr && manager->mainWindow->IsWindowShown();
  if (mainShown && playbackEngine_)
    playbackEngine_->PostReopenDevices(interfaces_);
  else
    deviceSettingsReaction_.Post();
}
