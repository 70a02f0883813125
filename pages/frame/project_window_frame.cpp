/*
 * Holds a project window's start page, project pages, side pages and menu bar together and places
 * them. Clicks, splitter drags, loaded settings and signals change settings_, page visibility or
 * autoHide_; OnResized then gathers these in LayoutInput, has PlanFrameLayout plan the rectangles
 * and hands them to the widgets. Visibility therefore has to be set before OnResized runs. The
 * auto-hide bar is a small state machine driven by mouse moves and the application's tick, which
 * is connected only while a state needs it.
 */
#include "pages/frame/project_window_frame.h"

#include <algorithm>

#include "app/guide/guide_view.h"
#include "pages/frame/page_tab_label.h"
#include "pages/start/start_page_layout.h"
#include "core/catalogue/text_catalogue.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget_window.h"
#include "gui/widgets/window_application.h"

namespace {


// Calling an empty std::function throws, so an environment entry that was not supplied gives the
// fallback instead.
template <typename T>
T Read(const std::function<T()>& f, T fallback) {
  return f ? f() : fallback;
}

// The left and top edges belong to the rectangle, Right() and Bottom() don't, so two adjoining
// areas never both claim a point.
bool Inside(const Rect& r, std::int32_t x, std::int32_t y) {
  return x >= r.x && x < r.Right() && y >= r.y && y < r.Bottom();
}

}  // namespace

// Starts at the parent, so a frame passed in does not find itself. The cast relies on the id
// alone: no widget of another class may carry kElementId.
ProjectWindowFrame* FindProjectWindowFrame(Widget* widget) {
  for (Widget* w = widget != nullptr ? widget->Parent() : nullptr; w != nullptr; w = w->Parent())
    if (w->id == ProjectWindowFrame::kElementId) return static_cast<ProjectWindowFrame*>(w);
  return nullptr;
}

ProjectWindowFrame* FindProjectWindowFrame(Widget* widget, const std::function<ProjectWindowFrame*()>& mainFrame) {
  if (ProjectWindowFrame* frame = FindProjectWindowFrame(widget)) return frame;
  return mainFrame ? mainFrame() : nullptr;
}

// InspectorServices reads env_, and members are initialised in the order the class declares them,
// so env_ must be declared ahead of trackInspector_ and browserPage_.
ProjectWindowFrame::ProjectWindowFrame(FrameEnvironment environment)
    : env_(std::move(environment)), trackInspector_(InspectorServices()), browserPage_(env_.browser, env_.objectBrowser) {
  relayout_.SetPriority(21);
  tabLabels_.SetPriority(22);
  pageSync_.SetPriority(23);
  id = kElementId;
  // Sets tabColor_ before the Init calls below pass it on.
  UpdateColors();
  menuBar_.SetParent(this);
  if (env_.currentObjectChanged != nullptr) link_.ConnectTo(*env_.currentObjectChanged);

  start_.Init(kStartTabId, L"", tabColor_, this);
  start_.Button().icon = &ProgramSkin().homeIcon;
  inspector_.Init(kInspectorTabId, PageTabLabel(kInspectorTabId), tabColor_, this);
  trackInspector_.SetParent(&inspector_);
  browser_.Init(kBrowserTabId, PageTabLabel(kBrowserTabId), tabColor_, this);
  browserPage_.SetParent(&browser_);
  // Starts without a parent; OnResized attaches the page once the layout has room for it.
  help_.Init(kHelpTabId, PageTabLabel(kHelpTabId), tabColor_, nullptr);
  help_.background = kPanelBackground;
  // The cast gives the list a single element type, which the loop needs to deduce it.
  for (DropDownSelector* page : {static_cast<DropDownSelector*>(&start_), &inspector_, &browser_, &help_}) {
    page->Button().rightButton = true;
    page->Button().SetFont(env_.font);
  }
  // The guide needs both its look and its sources. Without them guide_ stays null, so later uses
  // test it.
  if (env_.guideLook != nullptr && env_.guideSources != nullptr) {
    guide_ = std::make_unique<GuideView>(*env_.guideLook, *env_.guideSources);
    guide_->SetParent(&help_);
  }
  ShowStartPage();
}

// The order matters. The inspector lets go of its editor and listeners learn that no page is
// current while the pages still exist. The callbacks are closed before the pages go, so none can
// run over a half-cleared list, and each page's editor is released before its page is destroyed.
// The frame's own signals close after that, since the steps before may still emit.
ProjectWindowFrame::~ProjectWindowFrame() {
  trackInspector_.SetEditor(nullptr);
  if (current_ != nullptr) {
    current_->SetVisible(false);
    current_ = nullptr;
    PageChanged.Emit();
  }
  for (SignalCallback* callback : {&pageSync_, &tabLabels_, &show_, &link_, &creation_}) callback->Close();
  showTarget_.Reset();
  pendingCreation_.Reset();
  for (const auto& page : pages_) ReleaseEditorOf(*page);
  pages_.clear();
  relayout_.Close();
  tick_.Close();
  colors_.Close();
  PageChanged.Close();
  EditorLeaving.Close();
  if (guide_) guide_->Detach();
  help_.Button().Detach();
  help_.Detach();
}

TrackInspectorServices ProjectWindowFrame::InspectorServices() const {
  TrackInspectorServices services;
  services.buttonSize = env_.buttonSize;
  services.font = env_.font;
  // Copied only when set, so that an empty function doesn't replace the default in the services.
  if (env_.textWidth) services.textWidth = env_.textWidth;
  services.smallTextSize = env_.smallTextSize;
  services.colors = env_.colors;
  services.colorsChanged = env_.applyAppearance;
  services.appearanceChanged = env_.appearanceChanged;
  services.askDelete = env_.pages.objectLists.askDelete;
  services.editProperties = env_.pages.objectLists.editProperties;
  // Reads current_ at the time of the call, so the inspector follows page changes without new
  // services.
  services.currentPage = [this]() -> Widget* { return current_; };
  services.drag = env_.pages.shellDrag;
  services.animations = env_.animations;
  services.tick = env_.pages.tick;
  services.milliseconds = env_.pages.milliseconds;
  return services;
}

// A button size of 21 gives 105 / 18 = 5, and 36 gives 10. LayoutInput repeats the formula.
std::int32_t ProjectWindowFrame::Gap() const { return Read<std::int32_t>(env_.buttonSize, 21) * 5 / 18; }

bool ProjectWindowFrame::IsMaximized() const { return Window() != nullptr && Window()->IsMaximized(); }

bool ProjectWindowFrame::LoadSettings(IniFile& setup, std::string_view section) {
  const bool autoHide = settings_.autoHideMenuBar;
  const FrameSettingsRead read = LoadFrameSettings(setup, section, Read<std::int32_t>(env_.profileCount, 0), settings_);
  if (read.autoHideRead) {
    const bool wanted = settings_.autoHideMenuBar;
    // SetAutoHideMenuBar returns at once when the value is unchanged. The old value is put back
    // first so that the call sees a change and also updates the button, the tick and the layout.
    settings_.autoHideMenuBar = autoHide;
    SetAutoHideMenuBar(wanted);
  }
  browserPage_.LoadSettings(setup, std::string(section) + "Browser");
  inspector_.SetVisible(settings_.inspector.open);
  browser_.SetVisible(settings_.browser.open);
  help_.SetVisible(settings_.help.open);
  trackInspector_.LoadSettings(setup, std::string(section) + "Inspector");
  // Comes after the visibility calls because LayoutInput asks the widgets, not the settings, which
  // pages are open. Profile numbers alone cause no new layout.
  if (read.layoutKeysRead) OnResized();
  return true;
}

bool ProjectWindowFrame::SaveSettings(IniFile& setup, std::string_view section) {
  // The widgets decide what is saved as open; the flags are brought up to date from them first.
  settings_.inspector.open = inspector_.IsVisible();
  settings_.browser.open = browser_.IsVisible();
  settings_.help.open = help_.IsVisible();
  // Has to run before the pages' own saves: it writes the kept keys as they were loaded, and run
  // later it would put old values over current ones.
  SaveFrameSettings(setup, section, settings_);
  // The inspector's keys take the places the frame kept for them.
  trackInspector_.SaveSettings(setup, std::string(section) + "Inspector");
  browserPage_.SaveSettings(setup, std::string(section) + "Browser");
  return true;
}

// Applies the same lower limit as LoadFrameSettings, because the tile layout divides by the
// height.
void ProjectWindowFrame::SetTileHeight(std::int32_t height) {
  settings_.tileHeight = std::max(height, kMinimumTileHeight);
}

// Leaving a project page emits PageChanged twice: first with current_ null and the start page
// still hidden, then with the start page shown and focused. Listeners must cope with the state in
// between. If the start page is already visible, nothing is emitted.
void ProjectWindowFrame::ShowStartPage() {
  if (start_.IsVisible()) return;
  if (current_ != nullptr) {
    current_->SetVisible(false);
    current_ = nullptr;
    PageChanged.Emit();
  }
  start_.SetVisible(true);
  SetFocusChild(&start_);
  FollowCurrentEditor();
  PageChanged.Emit();
}

void ProjectWindowFrame::ShowInspectorPage(bool open) {
  ShowLeftPage(inspector_, settings_.inspector, browser_, settings_.browser, open);
}

void ProjectWindowFrame::ShowBrowserPage(bool open) {
  ShowLeftPage(browser_, settings_.browser, inspector_, settings_.inspector, open);
}

Widget* ProjectWindowFrame::ShownSidePanel() {
  if (inspector_.IsVisible()) return &trackInspector_;
  if (browser_.IsVisible()) return &browserPage_;
  return nullptr;
}

// Keeps at most one of the two left pages open: opening one closes the other, while closing one
// leaves the other alone. Visibility and the stored flag change together, and the layout follows
// once both are settled.
void ProjectWindowFrame::ShowLeftPage(DropDownSelector& page, FramePageKeys& keys, DropDownSelector& other,
                                      FramePageKeys& otherKeys, bool open) {
  if (open) {
    other.SetVisible(false);
    otherKeys.open = false;
  }
  page.SetVisible(open);
  keys.open = open;
  OnResized();
}

void ProjectWindowFrame::ShowHelpPage(bool open) {
  help_.SetVisible(open);
  // OnResized restores the page's visibility from this flag when it attaches the help page again.
  settings_.help.open = open;
  OnResized();
}

FrameLayoutInput ProjectWindowFrame::LayoutInput() const {
  FrameLayoutInput in;
  in.width = RectRef().width;
  in.height = RectRef().height;
  in.buttonSize = Read<std::int32_t>(env_.buttonSize, 21);
  in.gap = in.buttonSize * 5 / 18;
  in.scale = Read<double>(env_.scale, 1.0);
  const bool autoHideApplies = settings_.autoHideMenuBar && IsMaximized();
  // The bar counts as hidden in the kHidden and kWaiting states, but only with the setting on and
  // the window maximised. In an ordinary window the state has no effect here.
  in.menuBarHidden =
      autoHideApplies && autoHide_ != AutoHideState::kWatching && autoHide_ != AutoHideState::kShown;
  in.inspectorWidth = settings_.inspector.width;
  in.browserWidth = settings_.browser.width;
  in.helpWidth = settings_.help.width;
  in.inspectorOpen = inspector_.IsVisible();
  in.browserOpen = browser_.IsVisible();
  in.helpOpen = help_.IsVisible();
  in.helpSidebar = Read<bool>(env_.helpSidebar, true);
  in.inspectorLabel = PageTabLabel(kInspectorTabId);
  in.browserLabel = PageTabLabel(kBrowserTabId);
  in.helpLabel = PageTabLabel(kHelpTabId);
  // Added in the order of pages_, so that projectTabs[i] in the finished layout belongs to
  // pages_[i].
  for (const auto& page : pages_) in.projectLabels.push_back(page->Button().Text());
  return in;
}

void ProjectWindowFrame::PlaceSidePage(DropDownSelector& page, Widget& content, const Rect& tab, const Rect& body,
                                       const std::wstring& label) {
  DropDownButton& button = page.Button();
  const bool narrow = layout_.narrow;
  // In a narrow layout an icon takes the place of the tab's text: the search icon for the browser,
  // the eye for the other side pages.
  Bitmap* icon = narrow ? &ProgramSkin().eyeIcon : nullptr;
  if (&page == &browser_ && narrow) icon = &ProgramSkin().searchIconSmall;
  if (button.icon != icon) {
    button.icon = icon;
    button.InvalidateAll();
  }
  button.SetText(narrow ? std::wstring() : label);
  page.SetRects(tab, body);
  // Relative to the page, hence the origin 0, 0.
  content.SetRect({0, 0, body.width, body.height});
}

void ProjectWindowFrame::OnResized() {
  // A relayout still queued would only repeat the work done here.
  relayout_.CancelPending();
  InvalidateAll();
  // Without a measuring function each text counts as 0 wide, which lets the planner run all the
  // same.
  const FrameTextWidth measure = env_.textWidth ? env_.textWidth : FrameTextWidth([](std::wstring_view) { return 0; });
  layout_ = PlanFrameLayout(LayoutInput(), measure);
  // The window buttons follow the window's state, also when the bar keeps
  // its size.
  const bool sameSize = menuBar_.RectRef().width == layout_.menuBar.width &&
                        menuBar_.RectRef().height == layout_.menuBar.height;
  menuBar_.SetRect(layout_.menuBar);
  if (sameSize) menuBar_.OnResized();
  PlaceSidePage(inspector_, trackInspector_, layout_.inspectorTab, layout_.inspectorPage, PageTabLabel(kInspectorTabId));
  PlaceSidePage(browser_, browserPage_, layout_.browserTab, layout_.browserPage, PageTabLabel(kBrowserTabId));
  if (!start_.Button().Text().empty()) start_.Button().SetText(L"");
  start_.SetRects(layout_.startTab, layout_.centre);
  // Bounded by both lists, so a page the layout has no tab for keeps its old rectangles.
  for (std::size_t i = 0; i < pages_.size() && i < layout_.projectTabs.size(); ++i)
    pages_[i]->SetRects(layout_.projectTabs[i], layout_.centre);
  if (layout_.helpShown) {
    help_.SetRects(layout_.helpTab, layout_.helpPage);
    if (guide_) guide_->SetRect({0, 0, layout_.helpPage.width, layout_.helpPage.height});
    // The tab button has a parent of its own, so it is attached and detached separately from the
    // page.
    if (help_.Parent() == nullptr) {
      help_.Button().SetParent(this);
      const bool open = settings_.help.open;
      help_.SetParent(this);
      help_.SetVisible(open);
    }
  } else if (help_.Parent() != nullptr) {
    help_.Button().Detach();
    help_.Detach();
  }
}

// Both colours derive from the panel colour, the frame's adjusted further down than the tabs', so
// this has to run again whenever the theme changes.
void ProjectWindowFrame::UpdateColors() {
  frameColor_ = AdjustColorLightness(ResolveThemeColor(kPanelBackground), -45);
  tabColor_ = AdjustColorLightness(ResolveThemeColor(kPanelBackground), -30);
  InvalidateAll();
  for (DropDownSelector* page : {static_cast<DropDownSelector*>(&start_), &inspector_, &browser_, &help_})
    page->Button().SetColor(tabColor_);
  for (const auto& page : pages_) page->Button().SetColor(tabColor_);
}

// The signals are connected only while the frame is shown. Showing it therefore catches up on
// pages and colours that may have changed meanwhile, and starts auto-hide from kHidden. Hiding
// also cancels pending callbacks, since disconnecting alone would let one already queued run on a
// hidden frame.
void ProjectWindowFrame::OnShown(bool shown) {
  if (shown) {
    if (env_.metricsChanged != nullptr) relayout_.ConnectTo(*env_.metricsChanged);
    if (env_.appearanceChanged != nullptr) colors_.ConnectTo(*env_.appearanceChanged);
    SyncProjectPages();
    UpdateColors();
    autoHide_ = AutoHideState::kHidden;
    OnResized();
    return;
  }
  for (SignalCallback* callback : {&relayout_, &colors_, &pageSync_, &tabLabels_}) {
    callback->DisconnectFromAll();
    callback->CancelPending();
  }
  DisconnectTick();
}

void ProjectWindowFrame::OnFocusChanged(bool) { InvalidateAll(); }

void ProjectWindowFrame::SetDraggedWidth(std::int32_t width) {
  std::int32_t* target = drag_.Kind() == SplitterKind::kInspector ? &settings_.inspector.width
                         : drag_.Kind() == SplitterKind::kBrowser ? &settings_.browser.width
                         : drag_.Kind() == SplitterKind::kHelp    ? &settings_.help.width
                                                                  : nullptr;
  // No target means no drag is running. An unchanged width is dropped, so mouse moves that don't
  // alter it cost no layout.
  if (target == nullptr || *target == width) return;
  *target = width;
  OnResized();
}

bool ProjectWindowFrame::OnLeftDown(WidgetEvent& event) {
  if (Window() != nullptr) Window()->TakeSystemFocus();
  SplitterKind kind = SplitterKind::kNone;
  Rect splitter;
  std::int32_t width = 0;
  // The inspector and the browser share the left splitter; the visible one decides which width the
  // drag changes.
  if (inspector_.IsVisible() && Inside(layout_.leftSplitter, event.x, event.y)) {
    kind = SplitterKind::kInspector;
    splitter = layout_.leftSplitter;
    width = settings_.inspector.width;
  } else if (browser_.IsVisible() && Inside(layout_.leftSplitter, event.x, event.y)) {
    kind = SplitterKind::kBrowser;
    splitter = layout_.leftSplitter;
    width = settings_.browser.width;
  } else if (layout_.helpShown && help_.IsVisible() && Inside(layout_.rightSplitter, event.x, event.y)) {
    kind = SplitterKind::kHelp;
    splitter = layout_.rightSplitter;
    width = settings_.help.width;
  }
  if (kind == SplitterKind::kNone) return false;
  drag_.Begin(kind, event.x, splitter, width);
  // With the capture, moves and the release reach the frame even when the pointer leaves the
  // narrow splitter.
  SetCapture();
  return true;
}

bool ProjectWindowFrame::OnMouseMove(WidgetEvent& event) {
  if (drag_.Active()) {
    // The least width left for the centre, 100 units at scale 1.0 and 150 at 1.5.
    const std::int32_t centreMin = static_cast<std::int32_t>(Read<double>(env_.scale, 1.0) * 100);
    SetDraggedWidth(drag_.WidthAt(event.x, RectRef().width, centreMin, Gap()));
    return true;
  }
  // Touching the topmost pixel row only starts the wait. OnAutoHideTick decides whether the bar
  // appears, so a pointer brushing the edge doesn't bring it out.
  if (settings_.autoHideMenuBar && autoHide_ == AutoHideState::kHidden && IsMaximized() && event.y < 1) {
    autoHide_ = AutoHideState::kWaiting;
    autoHideSince_ = Read<std::uint32_t>(env_.milliseconds, 0);
    ConnectTick();
  }
  return true;
}

bool ProjectWindowFrame::OnLeftUp(WidgetEvent&) {
  if (!drag_.Active()) return false;
  drag_.End();
  ReleaseCapture();
  return true;
}

// Keeps the width reached so far, unlike the right button, which goes back to the starting width.
void ProjectWindowFrame::OnCaptureLost() { drag_.End(); }

bool ProjectWindowFrame::OnRightDown(WidgetEvent&) {
  if (!drag_.Active()) return false;
  const std::int32_t width = drag_.StartWidth();
  // Has to come before End, because SetDraggedWidth asks the running drag which page's width to
  // set.
  SetDraggedWidth(width);
  drag_.End();
  ReleaseCapture();
  OnResized();
  return true;
}

bool ProjectWindowFrame::UpdateCursor(Point point) {
  const bool overLeft =
      (inspector_.IsVisible() || browser_.IsVisible()) && Inside(layout_.leftSplitter, point.x, point.y);
  const bool overRight = layout_.helpShown && help_.IsVisible() && Inside(layout_.rightSplitter, point.x, point.y);
  // The sizing cursor stays for the whole drag, even with the pointer off the splitter.
  CursorRecord* wanted = drag_.Active() || overLeft || overRight ? env_.sizingCursor : nullptr;
  if (wanted == cursor) return false;
  cursor = wanted;
  // The window's cursor is refreshed only when this frame is the widget under the pointer or holds
  // the capture.
  if (Window() != nullptr && (Hovered() == this || Captured() == this)) Window()->UpdateCursor();
  return true;
}

bool ProjectWindowFrame::HandleEvent(WidgetEvent& event) {
  const bool click = event.code == kEventControlClicked || event.code == kEventControlRightClicked;
  const bool press = event.code == kEventControlPressed || event.code == kEventControlRightPressed;
  if (!click && !press) return false;
  if (press) return true;
  const Widget* sender = reinterpret_cast<const Widget*>(event.data1);
  if (sender == nullptr) return true;
  switch (sender->id) {
    case kInspectorTabId: ShowInspectorPage(!inspector_.IsVisible()); break;
    case kBrowserTabId: ShowBrowserPage(!browser_.IsVisible()); break;
    case kHelpTabId: ShowHelpPage(!help_.IsVisible()); break;
    case kStartTabId: ShowStartPage(); break;
    case kProjectTabId:
      // Project tabs share one id, so the address of the sending button tells which page was
      // meant.
      for (const auto& page : pages_)
        if (&page->Button() == sender) SelectPage(page.get());
      break;
    default: break;
  }
  return true;
}

void ProjectWindowFrame::ConnectTick() {
  if (Signal* tick = CurrentWindowApplication().TickSignal()) tick_.ConnectTo(*tick);
}

// A tick already queued would still arrive after the disconnect, so it is cancelled too.
void ProjectWindowFrame::DisconnectTick() {
  tick_.DisconnectFromAll();
  tick_.CancelPending();
}

// Switching on in a maximised window enters kWatching, so the bar stays until the pointer leaves
// it. Switching off stops the tick and lays out again only if the bar stands above the top edge.
// While the frame isn't shown, just the setting and the button image change, and OnShown sets the
// state later.
void ProjectWindowFrame::SetAutoHideMenuBar(bool on) {
  if (on == settings_.autoHideMenuBar) return;
  settings_.autoHideMenuBar = on;
  menuBar_.ShowAutoHide(on);
  if (!IsShown()) return;
  if (on && IsMaximized()) {
    autoHide_ = AutoHideState::kWatching;
    ConnectTick();
  } else {
    DisconnectTick();
    autoHide_ = AutoHideState::kShown;
    if (layout_.menuBar.y < 0) OnResized();
  }
}

// Moves the auto-hide bar between its states. Without a known pointer position y is taken from -1,
// which counts as above a frame at the window's top: a waiting bar still appears and a watched one
// stays.
void ProjectWindowFrame::OnAutoHideTick() {
  Point pointer{0, -1};
  if (Window() == nullptr || !Window()->CursorClientPosition(pointer)) pointer = {0, -1};
  UpdateAbsolutePosition();
  const std::int32_t y = pointer.y - AbsolutePosition().y;
  switch (autoHide_) {
    case AutoHideState::kWaiting:
      // Moving down by a gap or more before the delay has passed calls the bar off; with a gap of
      // 5, y 4 still waits and y 5 gives up.
      if (y >= Gap()) {
        DisconnectTick();
        autoHide_ = AutoHideState::kHidden;
      } else if (Read<std::uint32_t>(env_.milliseconds, 0) - autoHideSince_ > kAutoHideDelayMs) {
        // The tick stays connected, since the same callback now watches for the pointer leaving
        // the bar.
        autoHide_ = AutoHideState::kWatching;
        OnResized();
      }
      break;
    case AutoHideState::kWatching:
      // The bar stays while the pointer is on or above it; the first tick with the pointer below
      // its bottom edge hides it.
      if (y < layout_.menuBar.Bottom() || !settings_.autoHideMenuBar) break;
      DisconnectTick();
      autoHide_ = AutoHideState::kHidden;
      OnResized();
      break;
    default: DisconnectTick(); break;
  }
}

// The kShown state has no tick, so the bar can't hide until ReleaseMenuBar. Each hold needs that
// release afterwards.
void ProjectWindowFrame::HoldMenuBar() {
  DisconnectTick();
  autoHide_ = AutoHideState::kShown;
  if (layout_.menuBar.y < 0) OnResized();
}

void ProjectWindowFrame::ReleaseMenuBar() {
  if (settings_.autoHideMenuBar && IsMaximized()) {
    // No layout here: the bar stays in view and the next tick with the pointer below it hides it.
    autoHide_ = AutoHideState::kWatching;
    ConnectTick();
  } else {
    // The bar remains visible because LayoutInput ignores the state here. From kHidden,
    // OnMouseMove can start the wait once the setting is on and the window maximised.
    autoHide_ = AutoHideState::kHidden;
  }
}

bool ProjectWindowFrame::ExecuteCommand(int commandId) {
  // Works on a copy, so the functions capturing this frame never enter env_. The menu and refresh
  // functions are filled in only when missing, while show is always replaced, so that objects open
  // through this frame.
  FrameCommandServices services = env_.commands;
  if (!services.showMenu) services.showMenu = [this](int menuId) { menuBar_.ShowMenu(menuId); };
  services.show = [this](DatabaseObject* object) { RequestShow(object, false); };
  if (!services.refreshProjects) services.refreshProjects = [this] { start_.PostRefresh(); };
  return ExecuteFrameCommand(commandId, services);
}
