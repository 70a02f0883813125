/*
 * Builds the table of functions through which a frame's project pages reach the application: File
 * menu commands, imports, wait cursors and the New project panel. The panel reads a snapshot of
 * facts and stores settings back; creating a project then gathers a second set of services and
 * device sources and passes them to the creation code. Project objects are mostly looked up under
 * short lock scopes that end before a dialog or import starts. The functions capture the
 * application, and some the window, by reference, so both must outlive the table.
 */
#include "program/application/program_page_services.h"

#include <windows.h>

#include "program/application/application.h"
#include "program/application/main_window.h"
#include "program/application/program_hardware_import.h"
#include "program/application/program_preferences_dialog.h"
#include "program/application/program_properties_dialogs.h"
#include "program/application/program_setup_dialogs.h"
#include "app/lists/template_menu.h"
#include "app/openprojects/close_projects.h"
#include "app/openprojects/delete_project.h"
#include "app/openprojects/open_project_file.h"
#include "app/plugins/new_project_devices.h"
#include "app/plugins/plugin_database_scan.h"
#include "app/plugins/plugin_device_definition.h"
#include "program/projects/application_save_services.h"
#include "program/projects/new_project_creation.h"
#include "program/projects/project_saving.h"
#include "core/files/file_handle.h"
#include "core/files/path_utils.h"
#include "core/files/shell_operations.h"
#include "core/platform/clock.h"
#include "core/setup/ini_file.h"
#include "dialogs/app/file_dialog_preset.h"
#include "editor/tracks/new_arrangement_content.h"
#include "devices/audio/audio_manager.h"
#include "engine/playback/playback_engine.h"
#include "gui/bitmap/bitmap.h"
#include "gui/views/file_menu_items.h"
#include "gui/windows/popup_menu.h"
#include "gui/windows/window_layout.h"
#include "model/project/project.h"
#include "pages/frame/frame_command_ids.h"
#include "pages/frame/project_window_frame.h"

namespace {

constexpr int kHeadingFont = 3;

// Answers the File menu's questions from the application's state at the time of each call, so
// nothing here needs refreshing when projects open or playback changes.
class ApplicationFileMenuFacts final : public FileMenuFacts {
 public:
  explicit ApplicationFileMenuFacts(Application& application) : app_(application) {}
  bool AnyProjectOpen() override { return app_.OpenProjects().Count() > 0; }
  bool EngineHoldsArrangement() override {
    const PlaybackEngine* engine = app_.GetPlaybackEngine();
    // Both conditions count: an engine that exists but has no played object holds no arrangement.
    return engine != nullptr && engine->PlayedObject() != nullptr;
  }
  // The answer is the same for any sound, so rules that depend on a time selection see none
  // through these facts.
  bool HasTimeSelection(const Sound&) override { return false; }

 private:
  Application& app_;
};

// Null before the main window exists or after it is gone; callers test for it.
void* MainHwnd(Application& application) {
  MainWindow* main = application.GetMainWindow();
  return main != nullptr ? main->Hwnd() : nullptr;
}

void RunProjectCommand(Application& app, int commandId, const ObjectRef& project) {
  ObjectRef ref;
  // The commands get a local reference, so the caller's own stays unchanged whatever a command
  // does with the one it receives.
  ref.Set(project.Get());
  // The numbers are the menu's command ids and have to match those the pages send; an id not
  // listed here does nothing.
  switch (commandId) {
    case 32919: EditPropertiesInProgram(ref, ref, app.GetMainWindow()); break;
    case 32920: MergeProjectFile(ref, {}); break;
    case 32921: SaveProject(ApplicationSaveServices(app), ref, false); break;
    case 32922: SaveProjectAs(ApplicationSaveServices(app), ref); break;
    case 32923: SaveProjectAsTemplate(ApplicationSaveServices(app), ref); break;
    case 32924: DeleteProject(ref); break;
    case 32925: {
      std::wstring folder;
      {
        // Only the path is read under the lock. The shell call comes after the release, and is
        // skipped when the project is gone, when its path gives no folder, or when there is no
        // main window.
        ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
        if (const auto* p = static_cast<const Project*>(ref.Get())) folder = GetDirectoryPart(p->GetFilePath());
      }
      if (!folder.empty() && MainHwnd(app) != nullptr) ExploreFolder(folder, MainHwnd(app));
      break;
    }
    case 32926: CloseProjectWithPrompt(ref, true, true, false, false); break;
    default: break;
  }
}

// Collects a snapshot by value: the panel sees later changes only by calling this again, which is
// why the table also names signals to refresh on.
NewProjectFacts ReadNewProjectFacts(Application& app) {
  NewProjectFacts facts;
  facts.settings = app.NewProject();
  facts.templates = app.ProjectTemplates().entries;
  facts.templateNames = app.ProjectTemplates().names;
  // Without an audio manager the audio list stays empty, while the MIDI ports are still listed
  // from the settings.
  if (const AudioManager* audio = app.GetAudioManager()) {
    for (const FoundAudioInterface& found : FindConfiguredAudioInterfaces(app.Interfaces(), *audio))
      facts.audio.push_back({found.plainName, found.enabledInputs, found.enabledOutputs});
  }
  for (const MidiInputEntry& port : app.Interfaces().midiInputs) facts.midiInputs.push_back(port.name);
  for (const MidiOutputEntry& port : app.Interfaces().midiOutputs) facts.midiOutputs.push_back(port.name);
  // The panel shows four plug-in folders, numbered 0 to 3; the bound has to agree with the size of
  // facts.pluginFolders.
  for (int i = 0; i < 4; ++i) facts.pluginFolders[static_cast<std::size_t>(i)] = app.Folders().Plugin64ScanPath(i);
  // Opened only for its last-write time.
  if (!app.PluginDatabasePath().empty()) {
    FileHandle database(app.PluginDatabasePath());
    // The database counts as existing only if it opens and its write time can be read. The &&
    // keeps the time from being asked of a file that failed to open.
    facts.databaseExists = Succeeded(database.Open(kFileReadOnly)) &&
                           Succeeded(database.GetWriteTimeText(&facts.databaseUpdate));
    database.Close();
  }
  return facts;
}

// The settings, audio manager and ReWire host are passed as pointers into the application, while
// the interface list and the database path belong to the result. The result must therefore not
// outlive the application.
NewProjectDeviceSources DeviceSources(Application& app) {
  NewProjectDeviceSources sources;
  sources.settings = &app.Interfaces();
  sources.audio = app.GetAudioManager();
  // With no audio manager, no interfaces are offered, and the null pointer in sources.audio tells
  // the receiver the same.
  if (sources.audio != nullptr)
    for (FoundAudioInterface& found : FindConfiguredAudioInterfaces(app.Interfaces(), *sources.audio))
      sources.interfaces.push_back(std::move(found.configured));
  sources.reWire = app.GetReWireHost();
  sources.databasePath = app.PluginDatabasePath();
  sources.updateDatabase = [&app](bool rebuild) { return UpdateProgramPluginDatabase(app, rebuild); };
  return sources;
}

// Settings, templates and device sources are passed as functions, not values, so each is read when
// the creation code asks for it and not when this table is filled.
void CreateProject(Application& app, const ObjectRef& project, ProjectWindowFrame& frame) {
  NewProjectCreationServices services;
  services.save = ApplicationSaveServices(app);
  services.saveSetup = [&app] {
    IniFile setup(app.SetupFilePath());
    SaveWindowLayout(setup, L"Tarvik");
  };
  services.settings = [&app] { return app.NewProject(); };
  services.storeSettings = [&app](const NewProjectSettings& settings) { app.SetNewProjectSettings(settings); };
  services.projectTemplates = [&app] { return app.ProjectTemplates().entries; };
  // The template is imported under the caller's lock: the token is passed through, and no lock is
  // taken here.
  services.loadTemplate = [&app](LockToken& token, Project& target, const std::wstring& path) {
    app.ImportTemplateProject(token, target, path);
  };
  services.deviceSources = [&app] { return DeviceSources(app); };
  services.arrangementDialog = [&app](const ObjectRef& root, const ObjectRef& arrangement) {
    return EditPropertiesInProgram(root, arrangement, app.GetMainWindow());
  };
  services.initArrangement = [](LockToken& token, DatabaseObject& root, Arrangement& arrangement) {
    CreateDefaultArrangementContent(token, root, arrangement, 0, 0);
  };
  // The new project is shown in the frame that asked for it, so the frame has to exist until the
  // creation code has made this call.
  services.show = [&frame](DatabaseObject* object) { frame.RequestShow(object, false); };
  CreateNewProject(project, services);
}

}  // namespace

FileMenuFacts& ProgramFileMenuFacts(Application& app) {
  // Created on the first call and bound to that call's application for the rest of the run; the
  // argument of later calls has no effect. Pages and editors thus share one object, and its
  // address stays valid for those who keep it.
  static ApplicationFileMenuFacts facts(app);
  return facts;
}

ProjectPageServices ProgramPageServices(Application& app, WindowBase& window) {
  ProjectPageServices s;
  s.tick = app.TickSignal();
  s.milliseconds = [] { return MillisecondTime(); };
  s.fileMenuFacts = &ProgramFileMenuFacts(app);
  s.projectCommand = [&app](int commandId, const ObjectRef& project) { RunProjectCommand(app, commandId, project); };
  s.shellDrag = &app.ShellDrag();
  s.importDroppedFile = [&app](LockToken& token, Project& project, const std::wstring& path, bool copy) {
    // A file dropped on the page has no more specific target, so the project is passed for both
    // object arguments.
    app.ImportDroppedFile(token, &project, &project, path, copy, nullptr);
  };
  s.beginWait = [&app] { app.BeginWaitCursor(); };
  s.endWait = [&app] { app.EndWaitCursor(); };
  s.captureScreen = [](Bitmap& picture) { return picture.CaptureScreen(); };

  NewProjectServices& n = s.newProject;
  n.facts = [&app] { return ReadNewProjectFacts(app); };
  n.storeSettings = [&app](const NewProjectSettings& settings) { app.SetNewProjectSettings(settings); };
  n.addTemplateItems = [&app](PopupMenu& menu, int firstId, int count) {
    AddTemplateMenuItems(app.ProjectTemplates(), menu, firstId, count);
  };
  // The project's properties dialog, without an owner window.
  n.editName = [](const ObjectRef& project) { EditPropertiesInProgram(project, project, nullptr); };
  // The interface, settings and folder signals cover data that ReadNewProjectFacts reads. A fact
  // added there from another source needs its signal here, or the panel will go on showing the old
  // value.
  n.refreshSignals = {&app.MetricsChanged, &app.InterfaceSettingsChanged, &app.NewProjectSettingsChanged,
                      &app.FolderSettingsChanged};
  n.appearance = &app.AppearanceChanged;
  // MIDI and plug-in folders have their own dialogs; any other value opens the setup dialog at its
  // interfaces part. All three are shown over the frame's window, not the main window.
  n.configure = [&app, &window](NewProjectDialog dialog) {
    if (dialog == NewProjectDialog::kMidi)
      ShowProgramMidiInterfaces(app, window);
    else if (dialog == NewProjectDialog::kPluginFolders)
      ShowProgramPreferences(app, &window, PreferencesStart::kPlugins);
    else
      ShowProgramSetupDialog(app, window, frame_commands::kInterfaces);
  };
  // The address of the font is kept, not a copy, so the application's font must stay in place as
  // long as the panel uses it.
  n.titleFont = &app.Fonts().Get(kHeadingFont);
  s.createProject = [&app](const ObjectRef& project, ProjectWindowFrame& frame) { CreateProject(app, project, frame); };
  s.objectLists = ProgramObjectListServices(app);
  s.deviceMenu = ProgramDeviceMenuServices(app);
  // A cancelled file dialog gives an empty list, so the page needs no separate sign for it.
  s.choosePluginFiles = [&app] { return app.FilePresets().ImportPlugins().value_or(std::vector<std::wstring>()); };
  s.importPluginFiles = [&app](const std::vector<std::wstring>& paths, const ObjectRef& project) {
    DatabaseObject* devices = nullptr;
    {
      // Exclusive, unlike the other lookups here, and held only while the devices folder is
      // fetched. The import itself starts after the release, and does not start at all when the
      // project or its folder is missing.
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      if (auto* target = static_cast<Project*>(static_cast<DatabaseObject*>(project.Get())))
        devices = target->GetDevicesFolder(hold);
    }
    if (devices == nullptr) return;
    // Import errors are queued as messages in the application, so they do not interrupt the
    // remaining work here with a dialog.
    ImportPluginFiles(
        paths, *devices, nullptr, [&app](const std::wstring& text) { app.QueueMessage(text, true); },
        app.PluginScanLogPath());
  };
  s.setPluginBrowsePath = [&app](const std::wstring& folder) { app.Folders().SetPluginBrowsePath(folder); };
  s.importPluginFolder = [&app](const std::wstring& folder, const ObjectRef& project) {
    DatabaseObject* target = nullptr;
    bool surround = false;
    {
      // The surround question needs the project's content, so it is answered under the lock and
      // carried out in a plain bool. The early return also releases the hold.
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      target = static_cast<DatabaseObject*>(project.Get());
      if (target == nullptr) return;
      surround = ProjectHasSurroundMapping(*target);
    }
    // The scan dialog is modal over the main window: the project stays open
    // while it runs.
    RunPluginDatabaseScan(*target, L"Scanning & Importing Plugins", {folder}, app.GetMainWindow(),
                          app.PluginScanLogPath(), app.QuarantineListPath(), surround);
  };
  s.chooseHardwareFiles = [&app, &window] {
    const ChosenPath path = app.FilePresets().ImportHardwareDefinition(&window);
    // The picker returns at most one path, while the import takes a list: a chosen file gives a
    // list of one, a cancelled dialog an empty list.
    return path ? std::vector<std::wstring>{*path} : std::vector<std::wstring>();
  };
  s.importHardwareFiles = [&app, &window](const std::vector<std::wstring>& paths, const ObjectRef& project) {
    // The user is asked for the interface connections first, so choosing files does not yet mean
    // that they are imported.
    ImportHardwareDefinitionsAsked(app, window, paths, project);
  };
  s.chooseMediaFiles = [&app] { return app.FilePresets().ImportMedia().value_or(std::vector<std::wstring>()); };
  s.importMediaFiles = [&app](const std::vector<std::wstring>& paths, const ObjectRef& project) {
    auto* target = static_cast<DatabaseObject*>(project.Get());
    // The project serves as both object arguments, as with a dropped file; an empty reference
    // imports nothing.
    if (target != nullptr) app.ImportFiles(paths, target, target, nullptr, nullptr);
  };
  return s;
}
