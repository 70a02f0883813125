#pragma once
// The one application object of Tarvik.exe: it owns the program's paths, the
// setting records of the setup file, the long-lived engine, device and cache
// objects, the window types and the main window, and the message queue. The
// entry point builds it, Init brings it to life in a fixed order, Exit takes
// it down in a fixed order, and the destructor releases what is left.
//
// Its work lives in files of their own: the start-up groups
// (application_init_*), the shutdown and the close request, the hooks the
// window layer calls, the setup sections and the message queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/appearance/app_fonts.h"
#include "app/appearance/app_metrics.h"
#include "app/appearance/appearance_settings.h"
#include "app/appearance/background_images.h"
#include "app/appearance/control_images.h"
#include "program/application/general_settings.h"
#include "program/application/kept_setup_entries.h"
#include "program/application/message_queue.h"
#include "app/filework/file_work_hooks.h"
#include "app/filework/merge_device_setup.h"
#include "app/filework/setup_file_offers.h"
#include "actions/tracks/track_templates.h"
#include "app/lists/favorite_folders.h"
#include "app/lists/template_lists.h"
#include "app/openprojects/project_services.h"
#include "app/platform/windowed_application.h"
#include "app/setup/editor_profile_list.h"
#include "app/setup/folder_settings.h"
#include "app/setup/new_project_settings.h"
#include "app/setup/recent_project_list.h"
#include "app/setup/setup_sequence.h"
#include "app/shortcuts/shortcut_map.h"
#include "core/catalogue/text_catalogue.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "core/system/font.h"
#include "engine/settings/engine_preferences.h"
#include "engine/settings/interface_settings.h"
#include "engine/settings/metronome_settings.h"
#include "gui/controls/color_setup.h"
#include "gui/knobs/control_image_cache.h"
#include "model/arrangement/arrangement.h"
#include "model/project/open_project_list.h"

class AudioManager;
class ControlSurfaceManager;
class DragHelper;
class PopupMenu;
class ProgramEngineLink;
class ProgramProgressObserver;
class ProgramTransportHost;
class TransportController;
class Folder;
class InstanceLibrary;
class ReWireHost;
class InstanceLoader;
class LogFile;
class MainWindow;
class ObjectClipboard;
class PlaybackEngine;
struct EngineActivity;
class ProgramEngineDevices;
class ProgramLoaderServices;
class ProgramRoutingInstances;
class ProgramSurfacePorts;
class Project;
class ProjectImageCache;
class SampleBlockCache;
class Track;
class VstHost;
class WaveformCache;
class WindowBase;
class WindowTypeFactory;
class FileDialogPreset;
struct DocumentsFolderPlaces;

// Where the documents folder search looks; the system's places unless a
// test names its own.
using DocumentsPlacesSource = std::function<DocumentsFolderPlaces()>;

class Application final : public WindowedApplication {
 public:
  // The eleven window types, in the order Init makes them.
  enum WindowType : int {
    kSplashType,
    kMainType,
    kProjectType,
    kInspectorType,
    kBrowserType,
    kHelpType,
    kSequenceType,
    kStickieNoteType,
    kPluginType,
    kFileDialogType,
    kColorDialogType,
    kWindowTypeCount
  };

  Application();
  ~Application() override;

  // Start-up (application_init.cpp); false only when the documents folder
  // cannot be located or the user declines to create it.
  bool Init() override;
  // Shutdown (application_exit.cpp); copes with a partly initialised
  // application.
  void Exit() override;
  bool QueryClose(int flag) override;

  bool LoadSetup(IniFile& setup) override;
  bool SaveSetup(IniFile& setup) override;

  void OnActivationSeen(bool active) override { activationSeen_ = active ? 1 : 0; }
  int ActivationSeen() const noexcept { return activationSeen_; }
  void OnActivateApp(bool active) override;
  void OnSystemColorsChanged() override;
  void OnKeyPreview(int key, int flags) override;
  bool OnUnhandledKeyDown(int key, int flags) override;
  void OnKeyAfter(int key, int flags) override;
  bool OnControlKey(int key, int flags) override;
  std::wstring GetDialogText(int dialogId) override;
  std::wstring GetControlText(int controlId) override;
  std::wstring GetMenuText(int commandId) override;
  bool IsInitialised() const override { return WindowedApplication::IsInitialised(); }
  void MarkInitialised(bool initialised) noexcept { SetInitialised(initialised); }

  // Messages for the user, from any thread; shown from the idle step.
  void QueueMessage(std::wstring_view text, bool error);
  void ShowQueuedMessages();
  void ReportReWireError();
  void ReportFailedPlugins();

  void InstallCrashHandler();
  void ReportInterruptedScan();

  // Paths.
  const std::wstring& UserDocumentsPath() const { return userDocumentsPath_; }
  const std::wstring& DocumentsPath() const { return documentsPath_; }
  const std::wstring& SetupPath() const { return setupPath_; }
  const std::wstring& SetupFilePath() const { return setupFilePath_; }
  const std::wstring& DebugLogFilePath() const { return debugLogFilePath_; }
  const std::wstring& PluginScanLogPath() const { return pluginScanLogPath_; }
  const std::wstring& QuarantineListPath() const { return quarantineListPath_; }
  const std::wstring& PluginDatabasePath() const { return pluginDatabasePath_; }
  PlaceholderFolders Placeholders() const;

  // Settings records.
  const GeneralSettings& General() const { return general_; }
  // The Preferences dialog's apply writes its [Settings] values here.
  GeneralSettings& EditGeneral() { return general_; }
  // Window-menu settings (application_projects_win32.cpp): linking inverts
  // and tells the linked frames at once; the help sidebar relays the main
  // window's frame.
  void ToggleLinkProjectWindows();
  void ToggleHelpSidebar();
  FolderSettings& Folders() { return folders_; }
  InterfaceSettings& Interfaces() { return interfaces_; }
  // Takes new interface settings, tells InterfaceSettingsChanged and has
  // the engine reopen its devices (at once when the main window is shown,
  // else when the GUI thread next delivers signals).
  void StoreInterfaceSettings(const InterfaceSettings& settings);
  EnginePreferences& Preferences() { return preferences_; }
  MetronomeSettings& Metronome() { return metronome_; }
  RecentProjectList& RecentProjects() { return recentProjects_; }
  NewProjectSettings& NewProject() { return newProject_; }
  EditorProfileList& EditorProfiles() { return editorProfiles_; }
  TextCatalogue& Catalogue() { return catalogue_; }
  MessageQueue& Messages() { return messages_; }

  // The living objects (null while not made).
  MainWindow* GetMainWindow() const { return mainWindow_.get(); }
  const std::shared_ptr<LogFile>& DebugLog() const { return debugLog_; }
  AudioManager* GetAudioManager() const { return audioManager_.get(); }
  VstHost* GetVstHost() const { return vstHost_.get(); }
  // Whether start-up made the ReWire host ([Settings] ReWire).
  bool ReWireHostWanted() const { return reWireHostWanted_; }
  ReWireHost* GetReWireHost() const { return reWireHost_.get(); }
  InstanceLibrary* GetInstanceLibrary() const { return instanceLibrary_.get(); }
  InstanceLoader* GetInstanceLoader() const { return instanceLoader_.get(); }
  ObjectClipboard* GetClipboard() const { return clipboard_.get(); }
  SampleBlockCache* GetSampleBlockCache() const { return sampleBlockCache_.get(); }
  PlaybackEngine* GetPlaybackEngine() const { return playbackEngine_.get(); }
  ControlSurfaceManager* GetControlSurfaceManager() const { return controlSurfaces_.get(); }
  WindowTypeFactory* GetWindowType(WindowType type) const { return windowTypes_[type].get(); }
  OpenProjectList& OpenProjects() { return openProjects_; }
  // The object a project window showed last, which linked project windows
  // follow (none when deleted); making another object current emits
  // CurrentObjectChanged when linking is on.
  DatabaseObject* CurrentObject() const { return static_cast<DatabaseObject*>(currentObject_.Get()); }
  void SetCurrentObject(DatabaseObject* object);

  // Work with files other than whole projects (application_filework_win32.cpp):
  // import by file type, dropped files, templates, saving and exporting
  // sounds and MIDI files; the hooks reach the pieces other parts own.
  FileWorkHooks& FileWork() { return fileWork_; }
  // The file pickers of every kind of file, on the shared "File Dialog"
  // window and the browse folders (made on first use).
  FileDialogPreset& FilePresets();
  void ImportFiles(const std::vector<std::wstring>& paths, DatabaseObject* project, DatabaseObject* parent,
                   const void* view, const DeviceSetupChoice* deviceSetup);
  // Hardware definition files into the project's "Devices" folder (made
  // when missing), their mappings fitted to the user's interfaces with the
  // choice; takes the project lock exclusively.
  void ImportHardwareDefinitions(const std::vector<std::wstring>& paths, Project& project,
                                 const DeviceSetupChoice& choice);
  void ImportDroppedFile(LockToken& token, DatabaseObject* project, DatabaseObject* parent, const std::wstring& path,
                         bool copyIntoProject, const void* view);
  void ImportTemplateProject(LockToken& token, Project& project, const std::wstring& path);
  bool InsertTemplateFile(LockToken& token, Arrangement& arrangement, Track* track, const std::wstring& path,
                          TemplateMode kind, bool replace);
  void SaveSound(const ObjectRef& sound);
  void SaveSoundAs(const ObjectRef& sound);
  void ExportSoundToFile(const ObjectRef& sound, bool selectionOnly);
  void ExportMidiFile(const ObjectRef& sequence, const ObjectRef& track, bool selectionOnly);

  // Test seams: where the documents folder is looked for, and how a
  // message dialog is run (its result is the button id).
  void SetDocumentsPlacesSource(DocumentsPlacesSource source) { documentsPlaces_ = std::move(source); }
  // The arguments start-up reopens projects from, instead of the process's.
  void SetCommandLineArguments(std::vector<std::wstring> arguments) { commandLineArguments_ = std::move(arguments); }

  // Appearance: the button size and the metric set, the fonts, the colour
  // setup, the themed images and the shortcuts menus show
  // (application_appearance_win32.cpp).
  void SetButtonSize(int size);
  void SetFontName(std::wstring_view name);
  void SetFontScale(int scale);
  void UpdateFonts();
  void OnMetricsChanged();
  void ApplyAppearance();
  void RebuildTexture();
  void SetTexture(const std::wstring& path, bool dye);
  void SetWallpaper(const std::wstring& path);
  void RebuildControlImages();
  void SetGuideFile(const std::wstring& path);
  void SetButtonRoundness(int roundness);
  void SetSliderKnobRoundness(int roundness);
  void SetSliderKnobGlass(bool glass);
  void OnAppearanceSettingsLoaded();
  // The [Colors] and [Appearance] sections (application_appearance_setup_win32.cpp).
  void LoadAppearanceSettings(IniFile& setup);
  void SaveAppearanceSettings(IniFile& setup) const;
  const AppMetrics& Metrics() const { return metrics_; }
  AppFonts& Fonts() { return fonts_; }
  ColorSetup& Colors() { return colors_; }
  BackgroundImages& Backgrounds() { return backgrounds_; }
  ControlImages& GetControlImages() { return controlImages_; }
  // The toolkit's control-image cache, made at start-up and deleted at exit (null outside).
  ControlImageCache* GetControlImageCache() { return controlImageCache_.get(); }
  const ShortcutMap& Shortcuts() const { return shortcuts_; }
  const AppearanceSettings& Appearance() const { return appearance_; }
  bool MetricsUpdatePending() const { return metricsSignal_.IsQueued(); }

  Signal NewProjectSettingsChanged;
  Signal PreferencesChanged;
  Signal FolderSettingsChanged;
  Signal FavoriteFoldersChanged;
  Signal AppearanceChanged;
  Signal MetricsChanged;
  Signal InterfaceSettingsChanged;
  Signal LinkProjectWindowsChanged;
  Signal CurrentObjectChanged;
  // Tarvik became the active program again.
  Signal ProgramActivated;

 private:
  // The groups of start-up, in their order (application_init_*.cpp).
  bool InitFolders();
  void InitWindowTypes();
  void InitLook(IniFile& setup);
  void InitEngine(IniFile& setup);
  void InitRun(IniFile& setup);
  bool UserFoldersExist() const;
  void ReportMissingUserFolders();

  static void ShowQueuedMessagesThunk(void* self) { static_cast<Application*>(self)->ShowQueuedMessages(); }
  static void ReportReWireErrorThunk(void* self) { static_cast<Application*>(self)->ReportReWireError(); }
  static void ReportFailedPluginsThunk(void* self) { static_cast<Application*>(self)->ReportFailedPlugins(); }
  static void DeviceSettingsChangedThunk(void* self);

  SetupRecords Records();

  // The project commands (application_projects_win32.cpp): their services
  // registered, the last run's projects reopened, the open projects'
  // record written into the setup file.
  void InitProjectCommands();
  // Fills the file operations' and project commands' hooks into the plug-in
  // side, the status texts and the copier (application_plugin_hooks_win32.cpp).
  void InitFileWorkHooks();
  // Gives the editor views the profiles, settings, signals and transport
  // answers they use (application_editor_views_win32.cpp).
  void InitEditorViews();
  void InitEditorCommands();
  // Gives the toolbar elements the engine link, the roundness, the text
  // widths and the transport settings (application_toolbar_win32.cpp).
  void InitToolbarElements();
  bool ReadEngineActivity(EngineActivity& activity);
  // Fills the hooks of the file, export and saving dialogs
  // (application_dialog_hooks_win32.cpp).
  void InitDialogHooks();
  // Gives the track commands the plug-in values and the bounce render of
  // the running program, and takes them back at exit
  // (application_track_hooks_win32.cpp).
  void InitTrackCommandHooks();
  void ClearTrackCommandHooks();
  // Gives the instance loader the plug-in editor windows
  // (application_plugin_editors_win32.cpp).
  void InitPluginEditorWindows();
  void InitEffectEditors();
  void ReopenProjects(IniFile& setup);
  void SaveOpenProjectRecord(IniFile& setup);
  ProjectServices projectServices_;
  std::optional<std::vector<std::wstring>> commandLineArguments_;

  std::unique_ptr<WindowBase> splash_;
  std::unique_ptr<Folder> rootFolder_;
  std::unique_ptr<MainWindow> mainWindow_;
  FolderSettings folders_;
  std::wstring userDocumentsPath_, documentsPath_, setupPath_;
  std::wstring setupFilePath_, debugLogFilePath_, pluginScanLogPath_, quarantineListPath_, pluginDatabasePath_;
  RecentProjectList recentProjects_;
  GeneralSettings general_;
  ObjectRef currentObject_;
  NewProjectSettings newProject_;
  MessageQueue messages_;
  TextCatalogue catalogue_;
  InterfaceSettings interfaces_;
  EnginePreferences preferences_;
  MetronomeSettings metronome_;
  ZoomSnapshots zoomSnapshots_;
  EditorProfileList editorProfiles_;
  KeptSetupEntries keptSetup_;
  std::shared_ptr<LogFile> debugLog_;
  std::unique_ptr<AudioManager> audioManager_;
  std::unique_ptr<VstHost> vstHost_;
  bool reWireHostWanted_ = false;
  std::unique_ptr<ReWireHost> reWireHost_;
  std::unique_ptr<InstanceLibrary> instanceLibrary_;
  std::unique_ptr<SampleBlockCache> sampleBlockCache_;
  std::unique_ptr<ProjectImageCache> projectImageCache_;
  std::unique_ptr<WaveformCache> waveformCache_;
  std::unique_ptr<ControlSurfaceManager> controlSurfaces_;
  std::unique_ptr<ProgramSurfacePorts> surfacePorts_;
  std::unique_ptr<ObjectClipboard> clipboard_;
  std::unique_ptr<ProgramLoaderServices> loaderServices_;
  std::unique_ptr<InstanceLoader> instanceLoader_;
  std::unique_ptr<ProgramEngineDevices> engineDevices_;
  std::unique_ptr<ProgramRoutingInstances> routingInstances_;
  std::unique_ptr<PlaybackEngine> playbackEngine_;
  // The audio engine's last overload as the performance indicator last read it.
  std::int64_t lastMixOverloadMs_ = 0;
  OpenProjectList openProjects_;
  SignalCallback reWireErrorReaction_{this, &ReportReWireErrorThunk};
  SignalCallback failedPluginsReaction_{this, &ReportFailedPluginsThunk};
  SignalCallback deviceSettingsReaction_{this, &DeviceSettingsChangedThunk};
  SignalCallback messageSignal_{this, &ShowQueuedMessagesThunk};
  // Appearance (application_appearance_win32.cpp).
  static void MetricsChangedThunk(void* self) { static_cast<Application*>(self)->OnMetricsChanged(); }
  static void AppearanceSettingsLoadedThunk(void* self) {
    static_cast<Application*>(self)->OnAppearanceSettingsLoaded();
  }
  void RepaintShownWindows();
  AppMetrics metrics_;
  AppFonts fonts_;
  ColorSetup colors_;
  BackgroundImages backgrounds_;
  ControlImages controlImages_;
  std::unique_ptr<ControlImageCache> controlImageCache_;
  ShortcutMap shortcuts_;
  AppearanceSettings appearance_;
  SignalCallback metricsSignal_{this, &MetricsChangedThunk};
  SignalCallback appearanceSettingsLoaded_{this, &AppearanceSettingsLoadedThunk};
  std::unique_ptr<WindowTypeFactory> windowTypes_[kWindowTypeCount];
  DocumentsPlacesSource documentsPlaces_;
  FileWorkHooks fileWork_;
  std::unique_ptr<FileDialogPreset> filePresets_;
  SetupFileOffers setupFileOffers_;
  int activationSeen_ = 0;

  // Reactions to what devices and settings report, the image caches and
  // the cache folder, the template and favourite-folder lists, window
  // placement and shell file drags (application_reactions_win32.cpp,
  // application_lists_win32.cpp).
 public:
  void OnDeviceTransportRequest();
  void OnReWireDevicesChanged();
  void OnDeviceSettingsChanged();
  void SetNewProjectSettings(const NewProjectSettings& settings);
  void SetLinkEditAndPlayCursor(bool on);
  void OpenImageCaches();
  // The projects root folder as the setup names it: the image caches in it
  // and the folder new projects are saved to.
  void ApplyProjectRootFolder();
  void ApplyCacheFolder();
  TransportController* Transport() const { return transport_.get(); }
  // The one link of the program's controls (surfaces, transport buttons,
  // meters) to the engine; made with the transport, gone after the surfaces.
  ProgramEngineLink* EngineLink() const { return engineLink_.get(); }
  // The shown project is the last one opened, until the project windows
  // show one.
  void OnOpenProjectsChanged();
  void ScanProjectTemplateFolders();
  void ScanTrackTemplateFolders();
  // The Setup menu's restores (application_default_setup_win32.cpp): the
  // default setup file with every setting read from it again, or only the
  // default editor profiles taken from it.
  void RestoreDefaultSetup();
  void RestoreDefaultEditorProfiles();
  void AddProjectTemplateMenuItems(PopupMenu& menu, int firstCommandId, int count);
  void AddTrackTemplateMenuItems(PopupMenu& menu, int firstCommandId, int count);
  const TemplateList& ProjectTemplates() const { return projectTemplates_; }
  const TemplateList& TrackTemplates() const { return trackTemplates_; }
  void InsertFavoriteFolder(const std::wstring& path, int index);
  void SetFavoriteFolder(int index, const std::wstring& path);
  void RemoveFavoriteFolder(int index);
  void SetFavoriteFoldersShowFullPath(bool on);
  const FavoriteFolderList& FavoriteFolders() const { return favoriteFolders_; }
  std::set<std::wstring> GetExistingPluginScanFolders() const;
  // Shows the first window of the type that is neither shown nor waiting
  // for a screen switch, else a new one placed clear of the shown windows.
  WindowBase* OpenWindowPlaced(WindowType type);
  void OnDropCancelled(int count) override;
  int OnDragFiles(int index, const std::wstring& path) override;
  void OnDragState(int effects) override;
  DragHelper& ShellDrag();

 private:
  static void DeviceTransportRequestThunk(void* self) { static_cast<Application*>(self)->OnDeviceTransportRequest(); }
  static void ReWireDevicesChangedThunk(void* self) { static_cast<Application*>(self)->OnReWireDevicesChanged(); }
  static void OpenProjectsChangedThunk(void* self) { static_cast<Application*>(self)->OnOpenProjectsChanged(); }
  // Made with the engine (start-up step 31), gone before it.
  void MakeTransport();
  SignalCallback transportRequestReaction_{this, &DeviceTransportRequestThunk};
  SignalCallback reWireDevicesReaction_{this, &ReWireDevicesChangedThunk};
  std::unique_ptr<ProgramTransportHost> transportHost_;
  // What progress records show through, from the main window to the exit.
  std::unique_ptr<ProgramProgressObserver> progressObserver_;
  std::unique_ptr<TransportController> transport_;
  std::unique_ptr<ProgramEngineLink> engineLink_;
  SignalCallback openProjectsReaction_{this, &OpenProjectsChangedThunk};
  TemplateList projectTemplates_, trackTemplates_;
  FavoriteFolderList favoriteFolders_;
  std::unique_ptr<DragHelper> shellDrag_;
};

// The living application, or null.
Application* TheApplication() noexcept;
