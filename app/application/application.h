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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/application/general_settings.h"
#include "app/application/kept_setup_entries.h"
#include "app/application/message_queue.h"
#include "app/openprojects/project_services.h"
#include "app/platform/windowed_application.h"
#include "app/setup/editor_profile_list.h"
#include "app/setup/folder_settings.h"
#include "app/setup/new_project_settings.h"
#include "app/setup/recent_project_list.h"
#include "app/setup/setup_sequence.h"
#include "core/catalogue/text_catalogue.h"
#include "core/signals/signal.h"
#include "core/system/font.h"
#include "engine/settings/engine_preferences.h"
#include "engine/settings/interface_settings.h"
#include "engine/settings/metronome_settings.h"
#include "model/arrangement/arrangement.h"
#include "model/project/open_project_list.h"

class AudioManager;
class ControlSurfaceManager;
class Folder;
class InstanceLibrary;
class ReWireHost;
class InstanceLoader;
class LogFile;
class MainWindow;
class ObjectClipboard;
class PlaybackEngine;
class ProgramEngineDevices;
class ProgramLoaderServices;
class ProgramRoutingInstances;
class ProjectImageCache;
class SampleBlockCache;
class VstHost;
class WaveformCache;
class WindowBase;
class WindowTypeFactory;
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
  FolderSettings& Folders() { return folders_; }
  InterfaceSettings& Interfaces() { return interfaces_; }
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
  SampleBlockCache* GetSampleBlockCache() const { return sampleBlockCache_.get(); }
  PlaybackEngine* GetPlaybackEngine() const { return playbackEngine_.get(); }
  ControlSurfaceManager* GetControlSurfaceManager() const { return controlSurfaces_.get(); }
  WindowTypeFactory* GetWindowType(WindowType type) const { return windowTypes_[type].get(); }
  OpenProjectList& OpenProjects() { return openProjects_; }

  // Test seams: where the documents folder is looked for, and how a
  // message dialog is run (its result is the button id).
  void SetDocumentsPlacesSource(DocumentsPlacesSource source) { documentsPlaces_ = std::move(source); }
  // The arguments start-up reopens projects from, instead of the process's.
  void SetCommandLineArguments(std::vector<std::wstring> arguments) { commandLineArguments_ = std::move(arguments); }

  Signal NewProjectSettingsChanged;
  Signal PreferencesChanged;
  Signal FolderSettingsChanged;
  Signal FavoriteFoldersChanged;
  Signal AppearanceChanged;
  Signal MetricsChanged;
  Signal InterfaceSettingsChanged;
  Signal LinkProjectWindowsChanged;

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
  std::unique_ptr<ObjectClipboard> clipboard_;
  std::unique_ptr<ProgramLoaderServices> loaderServices_;
  std::unique_ptr<InstanceLoader> instanceLoader_;
  std::unique_ptr<ProgramEngineDevices> engineDevices_;
  std::unique_ptr<ProgramRoutingInstances> routingInstances_;
  std::unique_ptr<PlaybackEngine> playbackEngine_;
  OpenProjectList openProjects_;
  SignalCallback reWireErrorReaction_{this, &ReportReWireErrorThunk};
  SignalCallback failedPluginsReaction_{this, &ReportFailedPluginsThunk};
  SignalCallback deviceSettingsReaction_{this, &DeviceSettingsChangedThunk};
  SignalCallback messageSignal_{this, &ShowQueuedMessagesThunk};
  Font fonts_[4];
  std::unique_ptr<WindowTypeFactory> windowTypes_[kWindowTypeCount];
  DocumentsPlacesSource documentsPlaces_;
  int activationSeen_ = 0;
};

// The living application, or null.
Application* TheApplication() noexcept;
