#pragma once
// The root widget of every project window: the menu bar along the top, a
// row of page tabs below it, the Start page in the centre, the Inspector or
// the Browser page on the left and the Help page on the right, with
// splitters between the side pages and the centre. It keeps its layout in
// the window's setup sections, hides the menu bar of a maximised window on
// request and carries out the application-level commands.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/dropdown/drop_down_selector.h"
#include "gui/geometry/rect.h"
#include "gui/views/highlight_widget.h"
#include "pages/browser/browser_page.h"
#include "pages/frame/frame_commands.h"
#include "pages/frame/frame_layout.h"
#include "pages/frame/frame_settings.h"
#include "pages/frame/menu_bar_panel.h"
#include "pages/frame/splitter_drag.h"
#include "pages/inspector/track_inspector.h"
#include "pages/project/project_page.h"
#include "pages/start/start_page.h"
#include "pages/start/start_page_services.h"

class DatabaseObject;
class EditorProfile;
class EditorProfileList;
class Font;
class GuideLook;
class GuidePageSources;
class GuideView;
class IniFile;
class OpenProjectList;
class Project;
struct ColorSetup;

// What a frame reads of the program around it.
struct FrameEnvironment {
  // B, g, S and the text padding P.
  std::function<std::int32_t()> buttonSize;
  std::function<double()> scale;
  std::function<std::int32_t()> textPadding;
  // The UI font of the tab labels (none: the toolkit's default) and text
  // widths in it.
  const Font* font = nullptr;
  FrameTextWidth textWidth;
  // A text's width and height in the small UI font (none: an estimate).
  std::function<PixelSize(std::wstring_view text)> smallTextSize;
  std::function<bool()> helpSidebar;
  std::function<bool()> linkProjectWindows;
  // Whether panels move to their places in steps (none: they do).
  std::function<bool()> animations;
  // The application's current object, which linked frames follow: what it
  // is, making an object current (told to every frame when linking is on)
  // and the signal of a change (none: the frame does not follow).
  std::function<DatabaseObject*()> currentObject;
  std::function<void(DatabaseObject* object)> setCurrentObject;
  Signal* currentObjectChanged = nullptr;
  std::function<int()> currentScreen;
  std::function<std::int32_t()> profileCount;
  // The editor profiles (the settings' profile numbers point into it) and
  // the open projects, one project page each (none: no project pages).
  const EditorProfileList* profiles = nullptr;
  OpenProjectList* openProjects = nullptr;
  // Milliseconds of a steady clock, for the menu bar's wait at the top edge.
  std::function<std::uint32_t()> milliseconds;
  // The west-east sizing cursor over the splitters (none: the default).
  CursorRecord* sizingCursor = nullptr;
  // The window buttons of the menu bar.
  std::function<void()> minimizeWindow;
  std::function<void()> restoreWindow;
  std::function<void()> closeWindow;
  FrameCommandServices commands;
  // What the project pages reach of the program.
  ProjectPageServices pages;
  // What the Start page reaches of the program.
  StartPageServices start;
  // What the Browser page's file browser reaches of the program.
  FileBrowserServices browser;
  // What the Browser page's object browser reaches of the program.
  ObjectBrowserServices objectBrowser;
  // Emitted after the button size changed, and after the colours changed
  // (none: the frame does not follow).
  Signal* metricsChanged = nullptr;
  Signal* appearanceChanged = nullptr;
  // The colour setup the inspector's colour picker changes, and what
  // re-applies the appearance afterwards (none: the picker edits track
  // colours only).
  ColorSetup* colors = nullptr;
  std::function<void()> applyAppearance;
  // The help page's guide (none without them).
  GuideLook* guideLook = nullptr;
  GuidePageSources* guideSources = nullptr;
};

class ProjectWindowFrame : public HighlightWidget {
 public:
  static constexpr std::int32_t kElementId = 65536;      // app.page
  static constexpr ColorValue kPanelBackground = ThemeColorRef(ThemePalette::kPanelBackground);
  static constexpr ColorValue kTextColor = ThemeColorRef(ThemePalette::kText);
  static constexpr std::int32_t kInspectorTabId = 65547;  // app.inspectortab
  static constexpr std::int32_t kBrowserTabId = 65548;    // app.browsertab
  static constexpr std::int32_t kHelpTabId = 65549;       // app.helptab
  static constexpr std::int32_t kStartTabId = 65550;      // app.starttab
  static constexpr std::int32_t kProjectTabId = 65551;    // app.projecttab
  // The wait at the top edge before an auto-hidden menu bar shows.
  static constexpr std::uint32_t kAutoHideDelayMs = 500;

  enum class AutoHideState { kHidden = 0, kWaiting = 1, kWatching = 2, kShown = 3 };

  explicit ProjectWindowFrame(FrameEnvironment environment);
  ~ProjectWindowFrame() override;

  bool LoadSettings(IniFile& setup, std::string_view section);
  bool SaveSettings(IniFile& setup, std::string_view section);

  void ShowStartPage();
  // Makes the page current (none: the Start page).
  void SelectPage(ProjectPage* page);
  // Shows the object at the next idle step: an arrangement or a sound in an
  // editor of its project's page, anything else with the page's panels;
  // select only makes the page of the object's project current.
  void RequestShow(DatabaseObject* object, bool selectOnly);
  // Hands a new project to the creation at the next idle step.
  void RequestCreation(Project* project);
  void ShowObject(LockToken& token, DatabaseObject* object);
  // Opens an editor for the object in the page (none: closes its editor).
  void OpenEditor(LockToken& token, DatabaseObject* object, ProjectPage& page);
  // One project page per open project, in the list's order.
  void SyncProjectPages();
  // Each project tab names what its page shows.
  void UpdateTabLabels();
  void ShowInspectorPage(bool open);
  void ShowBrowserPage(bool open);
  void ShowHelpPage(bool open);
  void SetAutoHideMenuBar(bool on);
  void HoldMenuBar();
  void ReleaseMenuBar();
  bool ExecuteCommand(int commandId);
  // The menu bar's watch on the application's tick: shows it after the
  // pointer rested at the top edge, hides it when the pointer left it.
  void OnAutoHideTick();
  // The frame lays itself out again at the next idle step.
  void PostRelayout() { relayout_.Post(); }

  void OnShown(bool shown) override;
  void OnResized() override;
  void OnFocusChanged(bool focused) override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool UpdateCursor(Point point) override;
  void OnCaptureLost() override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool HandleEvent(WidgetEvent& event) override;
  bool HandleCommand(int commandId) override { return ExecuteCommand(commandId); }
  // An internal drag over a project tab highlights the tab and makes its
  // page current (a drop there does nothing more); elsewhere the frame
  // refuses it.
  int OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) override;
  void OnDragLeave() override;
  // Backspace goes back from an editor to the page's panels, and from the
  // panels to the Start page; every other key goes to OnAppKey.
  bool OnKey(int key, int flags) override;
  // The program-wide keys, also those no widget took: true when consumed.
  bool OnAppKey(int key, int flags);
  // F1: the Help page opens, or closes and lets go of a page kept by
  // Shift+F1. Shift+F1: a guide view shows the page of the focused element
  // and keeps it (locked). False for other modifiers.
  bool ShowContextHelp(int flags);
  // F7: the Browser page opens with the focus in it; a Browser page that
  // holds the focus closes, one that does not takes it.
  void ToggleBrowserFocus();
  // A digit: the editor of the current page takes the n-th profile that
  // fits it, and the focus.
  void SelectProfileByDigit(int key);
  // F8: the first embedded editor or mixer pane of the current page's
  // editor takes the focus, or toggles its height when it has it.
  void FocusEmbeddedPane();
  // The widget under the keyboard focus, for context help.
  Widget* FocusedElement();

  const FrameEnvironment& Environment() const { return env_; }
  const FrameSettings& Settings() const { return settings_; }
  // The Start page's tile height (raised to the lowest tile) and its
  // file-date option, saved with the frame's settings.
  void SetTileHeight(std::int32_t height);
  void SetShowFileDetails(bool show) { settings_.showFileDetails = show; }
  const FrameLayout& Layout() const { return layout_; }
  AutoHideState AutoHide() const { return autoHide_; }
  bool IsMaximized() const;
  MenuBarPanel& MenuBar() { return menuBar_; }
  // "class": the system headers name a printing function StartPage too.
  class StartPage& Start() { return start_; }
  DropDownSelector& InspectorPage() { return inspector_; }
  TrackInspector& Inspector() { return trackInspector_; }
  DropDownSelector& BrowserPageHost() { return browser_; }
  class BrowserPage& Browser() { return browserPage_; }
  DropDownSelector& HelpPage() { return help_; }
  // What the open side page on the left holds (the Inspector's or the
  // Browser's); none while both are closed.
  Widget* ShownSidePanel();
  GuideView* Guide() const { return guide_.get(); }
  bool StartPageOpen() const { return start_.IsVisible(); }
  ProjectPage* CurrentPage() const { return current_; }
  const std::vector<std::unique_ptr<ProjectPage>>& ProjectPages() const { return pages_; }
  ProjectPage* PageOf(const Project* project) const;
  // The arrangement and sound profiles the settings name (none unset).
  EditorProfile* ArrangementProfile() const;
  EditorProfile* SoundProfile() const;

  // Emitted whenever the current page changes.
  Signal PageChanged;
  // Emitted at once before a page's editor goes (LeavingEditor tells
  // which), for the floating inspectors that show it.
  Signal EditorLeaving;
  EditorView* LeavingEditor() const { return leavingEditor_; }
  // What an inspector outside the frame reaches of the program.
  TrackInspectorServices InspectorServices() const;

 private:
  static void RelayoutThunk(void* self) { static_cast<ProjectWindowFrame*>(self)->OnResized(); }
  static void TickThunk(void* self) { static_cast<ProjectWindowFrame*>(self)->OnAutoHideTick(); }
  static void ColorsThunk(void* self) { static_cast<ProjectWindowFrame*>(self)->UpdateColors(); }
  static void PageSyncThunk(void* self) { static_cast<ProjectWindowFrame*>(self)->SyncProjectPages(); }
  static void TabLabelsThunk(void* self) { static_cast<ProjectWindowFrame*>(self)->UpdateTabLabels(); }
  static void ShowThunk(void* self) { static_cast<ProjectWindowFrame*>(self)->OnShowRequest(); }
  static void LinkThunk(void* self) { static_cast<ProjectWindowFrame*>(self)->OnCurrentObjectChanged(); }

  void OnShowRequest();
  // With linked windows, the frame shows the application's current object
  // when its own current page shows something else.
  void OnCurrentObjectChanged();
  // What the current page shows becomes the application's current object.
  void MakeShownObjectCurrent(const LockToken& token);
  DatabaseObject* CurrentlyShown(const LockToken& token) const;
  static void CreateThunk(void* self) { static_cast<ProjectWindowFrame*>(self)->OnCreateProject(); }

  void OnCreateProject();
  EditorProfile* ProfileAt(std::int32_t index) const;
  ProjectPageEnvironment PageEnvironment() const;

  FrameLayoutInput LayoutInput() const;
  // The inspector follows the current page's editor; it lets go of a
  // page's editor before the page closes or replaces it.
  void FollowCurrentEditor();
  void ReleaseEditorOf(ProjectPage& page);
  // The Inspector and the Browser page share the left side: opening one
  // closes the other.
  void ShowLeftPage(DropDownSelector& page, FramePageKeys& keys, DropDownSelector& other, FramePageKeys& otherKeys,
                    bool open);
  void PlaceSidePage(DropDownSelector& page, Widget& content, const Rect& tab, const Rect& body,
                     const std::wstring& label);
  // The frame and tab colours from the panel colour; the tabs whose face
  // colour changed are repainted.
  void UpdateColors();
  void ConnectTick();
  void DisconnectTick();
  std::int32_t Gap() const;
  void SetDraggedWidth(std::int32_t width);

  FrameEnvironment env_;
  MenuBarPanel menuBar_;
  class StartPage start_;
  DropDownSelector inspector_;
  TrackInspector trackInspector_;
  DropDownSelector browser_;
  class BrowserPage browserPage_;
  DropDownSelector help_;
  std::unique_ptr<GuideView> guide_;
  FrameSettings settings_;
  FrameLayout layout_;
  SplitterDrag drag_;
  AutoHideState autoHide_ = AutoHideState::kHidden;
  std::uint32_t autoHideSince_ = 0;
  ColorValue frameColor_ = 0;
  ColorValue tabColor_ = 0;
  SignalCallback relayout_{this, &RelayoutThunk};
  SignalCallback tick_{this, &TickThunk};
  SignalCallback colors_{this, &ColorsThunk};
  SignalCallback pageSync_{this, &PageSyncThunk};
  SignalCallback tabLabels_{this, &TabLabelsThunk};
  SignalCallback show_{this, &ShowThunk};
  SignalCallback link_{this, &LinkThunk};
  ObjectRef showTarget_;
  bool selectOnly_ = false;
  SignalCallback creation_{this, &CreateThunk};
  ObjectRef pendingCreation_;
  // The pages go before the rest of the frame.
  std::vector<std::unique_ptr<ProjectPage>> pages_;
  ProjectPage* current_ = nullptr;
  EditorView* leavingEditor_ = nullptr;
};

// The frame of a widget: the nearest ancestor, from the parent up, with the
// frame's element id; none without one.
ProjectWindowFrame* FindProjectWindowFrame(Widget* widget);
// As above, else the frame mainFrame gives: a page floating in a window of
// its own works with the main window's frame. None without either.
ProjectWindowFrame* FindProjectWindowFrame(Widget* widget, const std::function<ProjectWindowFrame*()>& mainFrame);
