/*
 * Assembles the environment through which a project window frame works, for the main window and
 * for project windows alike. ProgramFrameEnvironment fills in metrics, settings and window
 * actions, then adds the command, page, start page and browser services. Most entries are lambdas
 * over the application and some over the window too, so both must outlive the frame's use of them.
 * The functions before it do the larger jobs: finding a guide to show help in, saving all projects
 * and resetting MIDI.
 */
#include "program/application/program_frame_environment.h"

#include <windows.h>

#include <mutex>

#include "program/application/application.h"
#include "program/application/main_window.h"
#include "program/application/program_browser_services.h"
#include "program/application/program_guide_window.h"
#include "program/application/program_page_services.h"
#include "program/application/program_setup_dialogs.h"
#include "program/application/window_types.h"
#include "app/guide/guide_window.h"
#include "app/openprojects/close_projects.h"
#include "app/openprojects/open_project_file.h"
#include "program/projects/application_save_services.h"
#include "program/projects/project_saving.h"
#include "core/files/path_utils.h"
#include "core/files/shell_operations.h"
#include "core/platform/clock.h"
#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "dialogs/app/file_dialog_preset.h"
#include "dialogs/frame/about_dialog.h"
#include "dialogs/frame/windows_dialog.h"
#include "engine/playback/commands/engine_command.h"
#include "engine/playback/playback_engine.h"
#include "gui/painter/painter.h"
#include "gui/widgets/widget_tree_input.h"
#include "gui/windows/message_dialog.h"
#include "gui/windows/window_layout.h"
#include "gui/windows/window_manager.h"
#include "model/project/project.h"
#include "pages/frame/frame_command_ids.h"
#include "pages/windows/project_window.h"
#include "pages/windows/sequence_window.h"

namespace {

constexpr int kSmallFont = 1;
constexpr int kBodyFont = 2;
constexpr int kYes = IDYES;

void* MainHwnd(Application& application) {
  MainWindow* main = application.GetMainWindow();
  return main != nullptr ? main->Hwnd() : nullptr;
}

WindowBase* OpenedHelpWindow(Application& application) {
  return application.OpenWindowPlaced(Application::kHelpType);
}

// A frame's guide counts only while its help page is visible; a hidden one is treated like none.
GuideView* ShownSidebarGuide(ProjectWindowFrame* frame) {
  return frame != nullptr && frame->HelpPage().IsVisible() ? frame->Guide() : nullptr;
}

// Goes through the windows in the type's own order and takes the first that is shown. Null means
// that the type is missing or that none of its windows is shown.
GuideWindow* FirstShownHelpWindow(Application& app) {
  if (WindowTypeFactory* help = app.GetWindowType(Application::kHelpType))
    for (WindowBase* w = help->Windows().First(); w != nullptr; w = help->Windows().Next(w))
      if (auto* window = dynamic_cast<GuideWindow*>(w); window != nullptr && window->IsShown()) return window;
  return nullptr;
}

// The help window the guide commands show their pages in: a shown one,
// brought to the front, else one opened (not a further one each time).
GuideWindow* GuideCommandWindow(Application& app) {
  if (GuideWindow* shown = FirstShownHelpWindow(app)) {
    shown->Present();
    return shown;
  }
  // The cast gives null when no window could be opened or when it is of another class, so callers
  // have to test the result.
  return dynamic_cast<GuideWindow*>(OpenedHelpWindow(app));
}

// The guide view Shift+F1 shows its page in: a shown help window's, the
// main window's help sidebar when shown, a shown project window's, the main
// window's sidebar opened when the setting asks for sidebars, else a help
// window opened for it.
GuideView* ContextGuide(Application& app) {
  // A shown help window is used where it stands, without being brought to the front as
  // GuideCommandWindow does.
  if (GuideWindow* shown = FirstShownHelpWindow(app)) return &shown->View();
  MainWindow* main = app.GetMainWindow();
  ProjectWindowFrame* mainFrame = main != nullptr ? main->Frame() : nullptr;
  if (GuideView* view = ShownSidebarGuide(mainFrame)) return view;
  if (WindowTypeFactory* type = app.GetWindowType(Application::kProjectType))
    for (WindowBase* w = type->Windows().First(); w != nullptr; w = type->Windows().Next(w))
      if (auto* window = dynamic_cast<ProjectWindow*>(w); window != nullptr && window->IsShown())
        if (GuideView* view = ShownSidebarGuide(&window->Frame())) return view;
  if (app.General().helpSidebar && mainFrame != nullptr) {
    mainFrame->ShowHelpPage(true);
    // Asked again after the page was told to show: if it still is not visible, or has no guide,
    // the search goes on to a help window.
    if (GuideView* view = ShownSidebarGuide(mainFrame)) return view;
  }
  auto* window = dynamic_cast<GuideWindow*>(OpenedHelpWindow(app));
  return window != nullptr ? &window->View() : nullptr;
}

// Starts at the root of the focused window and follows the focus down to the innermost widget;
// null without a window manager or a focused window.
Widget* FocusedWidget() {
  WindowManager* manager = CurrentWindowManager();
  WindowBase* window = manager != nullptr ? manager->focusedWindow : nullptr;
  return window != nullptr ? DeepestFocused(window->RootWidget()) : nullptr;
}

void ResetMidi(Application& application) {
  PlaybackEngine* engine = application.GetPlaybackEngine();
  if (engine == nullptr) return;
  {
    // Commands are posted under the engine's command lock. The block ends before Wake, so the
    // woken thread does not find the lock still held from here.
    std::lock_guard<std::mutex> hold(engine->CommandLock());
    // The mask has just the bit of this command's own kind set: a kind with the value 3 would give
    // 1 << 3, which is 8.
    engine->PostCommand(EngineCommandKind::ResetMidi, 1u << static_cast<unsigned>(EngineCommandKind::ResetMidi));
  }
  engine->Wake();
}

// Saves the open projects one by one. The shared lock is held only while the list is read and the
// reference set, and is released before SaveProject runs, so saving does not happen inside this
// hold.
void SaveAllChanges(Application& application) {
  for (std::size_t i = 0;; ++i) {
    ObjectRef project;
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      // The count is read anew at each turn, because the list may change while the lock is free
      // between two saves.
      if (i >= application.OpenProjects().Count()) return;
      project.Set(application.OpenProjects().Projects()[i]);
    }
    SaveProject(ApplicationSaveServices(application), project, true);
  }
}

// The open project without a file, or a new one.
Project* OpenedNewProject() {
  ObjectRef project;
  OpenNewProject(project);
  return static_cast<Project*>(project.Get());
}

FrameCommandServices Commands(Application& app, WindowBase& window) {
  FrameCommandServices s;
  s.showAbout = [&window] { ShowAboutDialog(&window); };
  s.showWindowsDialog = [&app] {
    MainWindow* main = app.GetMainWindow();
    // The dialog can run without a main window; choosing a screen then does nothing.
    ShowWindowsDialog(main, [main](int screen) {
      if (main != nullptr) main->SwitchScreen(screen);
    });
  };
  s.showSetupDialog = [&app, &window](int commandId) { ShowProgramSetupDialog(app, window, commandId); };
  s.showError = [](std::wstring_view text) {
    MessageDialog dialog;
    dialog.SetText(text);
    dialog.ShowError();
  };
  s.confirm = [](std::wstring_view text) {
    MessageDialog dialog;
    dialog.SetText(text);
    dialog.AddButton(IDYES, true, false);
    dialog.AddButton(IDNO, false, true);
    dialog.SetWarningIcon();
    // Only the Yes button confirms; any other result counts as no.
    return RunModalDialog(dialog) == kYes;
  };
  s.queueError = [&app](std::wstring_view text) { app.QueueMessage(text, true); };
  s.text = [](std::uint32_t id) { return GetText(id); };
  s.showGuideTopic = [&app](std::uint32_t topic) {
    // Tested first, so that no help window is opened when there is no guide to show in it.
    if (!app.Catalogue().HasGuide()) return false;
    GuideWindow* help = GuideCommandWindow(app);
    return help != nullptr && help->View().ShowTopic(static_cast<std::int32_t>(topic));
  };
  // The choice of guide is made at each call, since windows and sidebars may have been shown or
  // hidden in between.
  s.contextGuide = [&app] { return ContextGuide(app); };
  s.focusedWidget = FocusedWidget;
  s.openAddress = [&app](const std::wstring& address) { return OpenWithShell(address, L"", MainHwnd(app)); };
  s.exploreFolder = [&app](const std::wstring& folder) { return ExploreFolder(folder, MainHwnd(app)); };
  s.setupFolder = [&app] { return app.SetupPath(); };
  // An unset project root falls back to the Projects folder below the documents path.
  s.projectsFolder = [&app] {
    const std::wstring& root = app.Folders().Path(FolderPath::kProjectRoot);
    return root.empty() ? JoinPath(app.DocumentsPath(), L"Projects") : root;
  };
  // Each command has its own preset dialog. An id not listed here opens none and returns an empty
  // optional.
  s.chooseFile = [&app](int commandId) -> std::optional<std::wstring> {
    FileDialogPreset& presets = app.FilePresets();
    switch (commandId) {
      case frame_commands::kLoadColorTheme: return presets.LoadColorTheme();
      case frame_commands::kSaveColorTheme: return presets.SaveColorTheme();
      case frame_commands::kLoadSetup: return presets.LoadSetup();
      case frame_commands::kSaveSetup: return presets.SaveSetup();
      default: return std::nullopt;
    }
  };
  s.colors = [&app]() -> const ColorSetup& { return app.Colors(); };
  // The theme is read into a separate setup that starts from the startup defaults, not from the
  // colours in use. The result is then assigned into the application's own setup, because the
  // frames and pages keep its address, and replacing the object would leave them with the old one.
  s.applyColorTheme = [&app](IniFile& theme) {
    ColorSetup read;
    read.SetStartupDefaults();
    read.Load(theme);
    app.Colors() = read;
    // Comes after the assignment, so that the new colours are the ones applied.
    app.ApplyAppearance();
  };
  s.restoreSetup = [](IniFile& setup) { RestoreWindowLayout(setup); };
  s.restoreDefaultSetup = [&app] { app.RestoreDefaultSetup(); };
  s.restoreDefaultProfiles = [&app] { app.RestoreDefaultEditorProfiles(); };
  s.saveSetup = [](IniFile& setup) { SaveWindowLayout(setup, L"Tarvik"); };
  s.quit = [&app] { app.Quit(); };
  s.resetMidi = [&app] { ResetMidi(app); };
  s.openWindowOfType = [&app](FrameWindowKind kind) {
    // Indexed by the value of the window kind, so the order here has to match the enumerators of
    // FrameWindowKind, and a new kind needs an entry of its own.
    constexpr Application::WindowType kTypes[] = {Application::kProjectType, Application::kInspectorType,
                                                  Application::kBrowserType, Application::kHelpType};
    app.OpenWindowPlaced(kTypes[static_cast<int>(kind)]);
  };
  s.switchScreen = [&app](int screen) {
    if (MainWindow* main = app.GetMainWindow()) main->SwitchScreen(screen);
  };
  s.newProject = OpenedNewProject;
  s.openProject = []() -> Project* {
    ObjectRef project;
    if (!OpenProjectFile(project, {})) return nullptr;
    return static_cast<Project*>(project.Get());
  };
  s.saveAllChanges = [&app] { SaveAllChanges(app); };
  s.toggleLinkProjectWindows = [&app] { app.ToggleLinkProjectWindows(); };
  s.toggleHelpSidebar = [&app] { app.ToggleHelpSidebar(); };
  s.clearRecentProjects = [&app] {
    // An empty list is left alone, so listeners are not told of a change that did not happen.
    if (app.RecentProjects().Entries().empty()) return;
    app.RecentProjects().Clear();
    app.RecentProjects().Changed.Emit();
  };
  // Captures nothing: the open projects are reached without the application reference.
  s.closeAllProjects = [] { CloseAllProjects(false, false); };
  return s;
}

StartPageServices StartServices(Application& app) {
  constexpr int kLargeFont = 3;
  StartPageServices s;
  s.projectRoot = [&app] { return app.Folders().Path(FolderPath::kProjectRoot); };
  // Read at each call, while recentProjectsChanged below tells the page when it is time to read
  // again.
  s.recentProjects = [&app] { return app.RecentProjects().Entries(); };
  s.openProjectFile = [](const std::wstring& path) -> Project* {
    ObjectRef project;
    if (!OpenProjectFile(project, path)) return nullptr;
    return static_cast<Project*>(project.Get());
  };
  s.openNewProject = OpenedNewProject;
  // The caller's plain reference is turned into an ObjectRef, which CloseProjectWithPrompt works
  // on.
  s.closeProject = [](Project& project) {
    ObjectRef ref;
    {
      // Setting the target needs the lock as proof. The block releases it before the prompt, which
      // may wait for the user for any length of time.
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      ref.SetTarget(hold, &project);
    }
    CloseProjectWithPrompt(ref, true, true, false, false);
  };
  s.projectRootChanged = &app.FolderSettingsChanged;
  s.recentProjectsChanged = &app.RecentProjects().Changed;
  s.largeFont = &app.Fonts().Get(kLargeFont);
  s.wallpaper = &app.Backgrounds().Wallpaper();
  return s;
}

}  // namespace

// The guide parts may be null, as for a window without a guide; the window reference is kept by
// the minimise, restore and close entries.
FrameEnvironment ProgramFrameEnvironment(Application& app, WindowBase& window, ProgramGuideParts* guide) {
  FrameEnvironment env;
  env.buttonSize = [&app] { return app.Metrics().ButtonSize; };
  env.scale = [&app] { return app.Metrics().FontScaleFactor; };
  env.textPadding = [&app] { return app.Metrics().Gap; };
  env.font = &app.Fonts().Get(kBodyFont);
  env.textWidth = [&app](std::wstring_view text) { return ProgramBodyTextWidth(app, text); };
  // Measured in the small font with a painter made for this call, and gives the whole extent where
  // textWidth gives only the width.
  env.smallTextSize = [&app](std::wstring_view text) {
    Painter painter;
    painter.InitMemory();
    painter.SelectFont(&app.Fonts().Get(kSmallFont));
    return painter.TextExtent(text.data(), text.size());
  };
  env.helpSidebar = [&app] { return app.General().helpSidebar; };
  env.linkProjectWindows = [&app] { return app.General().linkProjectWindows; };
  env.animations = [&app] { return app.General().animations; };
  env.currentObject = [&app] { return app.CurrentObject(); };
  env.setCurrentObject = [&app](DatabaseObject* object) { app.SetCurrentObject(object); };
  env.currentObjectChanged = &app.CurrentObjectChanged;
  env.currentScreen = [] {
    WindowManager* manager = CurrentWindowManager();
    // Screen 0 stands in when there is no window manager.
    return manager != nullptr ? manager->CurrentScreen() : 0;
  };
  env.profileCount = [&app] { return static_cast<std::int32_t>(app.EditorProfiles().Count()); };
  env.profiles = &app.EditorProfiles();
  env.openProjects = &app.OpenProjects();
  env.milliseconds = [] { return MillisecondTime(); };
  env.minimizeWindow = [&window] {
    // Nothing is done when the window is minimised already or has no system window yet.
    if (window.ShowState() != SW_SHOWMINIMIZED && window.Hwnd() != nullptr)
      ShowWindow(static_cast<HWND>(window.Hwnd()), SW_SHOWMINIMIZED);
  };
  env.restoreWindow = [&window] {
    if (window.ShowState() != SW_SHOWNORMAL && window.Hwnd() != nullptr)
      ShowWindow(static_cast<HWND>(window.Hwnd()), SW_SHOWNORMAL);
  };
  // Closing the main window quits the program, while any other window is only hidden and its
  // object stays.
  env.closeWindow = [&app, &window] {
    if (&window == app.GetMainWindow())
      app.Quit();
    else
      window.Hide();
  };
  env.commands = Commands(app, window);
  env.pages = ProgramPageServices(app, window);
  env.start = StartServices(app);
  // Built once as a pair and then moved apart, so that the file pages and the object lists get
  // matching entries.
  ProgramBrowserServices browser = MakeProgramBrowserServices(app);
  env.browser = std::move(browser.files);
  env.objectBrowser = std::move(browser.objects);
  // Taken from the environment's own copy, because the local one has been moved from by now.
  env.sizingCursor = env.browser.sizingCursor;
  env.metricsChanged = &app.MetricsChanged;
  env.appearanceChanged = &app.AppearanceChanged;
  env.colors = &app.Colors();
  env.applyAppearance = [&app] { app.ApplyAppearance(); };
  // Without guide parts the look and the sources keep the defaults of FrameEnvironment.
  if (guide != nullptr) {
    env.guideLook = &guide->Look();
    env.guideSources = &guide->Sources();
  }
  return env;
}

namespace {

// The guide's look and sources live before the window that refers to them.
class ProgramProjectWindow : private ProgramGuideParts, public ProjectWindow {
 public:
  // Bases are constructed in the order of the class declaration, so the guide parts are complete
  // before ProjectWindow gets the callback that passes them on as this. They are also destroyed
  // after it. Swapping the two bases would break both.
  ProgramProjectWindow(WindowTypeFactory& factory, Application& application)
      : ProgramGuideParts(application),
        ProjectWindow(&factory, [this, &application](WindowBase& window) {
          return ProgramFrameEnvironment(application, window, this);
        }) {}
};

}  // namespace

// Makes the window with new and hands it back as a bare pointer; the factory goes on to the
// window's base class.
WindowBase* MakeProgramProjectWindow(WindowTypeFactory& factory) {
  Application* application = TheApplication();
  return application != nullptr ? new ProgramProjectWindow(factory, *application) : nullptr;
}
