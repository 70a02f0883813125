/*
 * Lays out and drives a pane of mixer strips: a column of buttons and a zoom slider at the left,
 * two docks and a scrolling main panel in the rest. Changes of tracks, size or options post
 * rebuildCallback, and Rebuild then works everything out again from the descriptor's settings and
 * the edited arrangement. Signals for meters, play position, colours and the focus track lead
 * through static handlers to lighter refreshes of the main panel and the shown docks. A zoom that
 * must keep a strip in place rebuilds at once instead, because the new scroll offset depends on
 * the new strip rectangles.
 */
#include "regions/mixer/mixer_region.h"

#include <algorithm>

#include "editor/profiles/mixer_region_type.h"
#include "editor/view/commands/menu_below.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/pane_title_bar.h"
#include "editor/view/timeline_services.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "regions/mixer/mixer_options.h"
#include "regions/mixer/mixer_zoom_anchor.h"

namespace {

constexpr std::int32_t kDefaultButtonSize = 21;
// The appearance's default button roundness, in percent.
constexpr std::int32_t kButtonRoundness = 20;

// The division rounds down: the default button size of 21 gives 420 / 700 = 0, and 35 is the first
// size to give 1.
std::int32_t CornerSize(std::int32_t buttonSize) noexcept { return kButtonRoundness * buttonSize / 700; }

}  // namespace

MixerRegion::MixerRegion(MixerRegionType& descriptor, const MixerMeterSource& meters)
    : TimelineRegion(descriptor), meters_(meters) {
  id = kRegionId;
  panel_.SetSettings(descriptor.settings);
  panel_.SetMeterSource(meters);
  panel_.SetZoomFactor(descriptor.settings.zoomFactor);
  pane_.SetParent(this);
  panel_.SetParent(&pane_.Content());
  layoutWanted_.ConnectTo(panel_.LayoutChanged);
  SetFocusChild(&panel_);
  panel_.scrollIntoView = [this](const Rect& r) { ScrollStripIntoView(panel_, r); };
  // The panel reports x in its own coordinates, which scroll with the content; ZoomByWheel wants
  // it within the viewport. At a scroll offset of 300, x 500 becomes 200.
  panel_.zoomWheel = [this](double notches, std::int32_t x) { ZoomByWheel(notches, x - pane_.ScrollOffset().x); };
  zoomSlider_.SetParent(this);
  buttons_.Attach(this);
  buttons_.ShowPressed(descriptor.settings.stripFlags);
  zoomSlider_.zoom = [this] { return panel_.ZoomFactor(); };
  zoomSlider_.setZoom = [this](double zoom) { SetZoom(zoom); };
  // Taken over before the first layout, so that ClampHeight already answers for a minimized pane
  // and a restore knows its height.
  minimized_ = descriptor.settings.lastMinimized;
  lastNormalHeight_ = descriptor.settings.lastNormalHeight;
}

// Each callback is disconnected before its pending call is cancelled, so that no signal can queue
// another in between. The child widgets and docks are detached after that, while the region they
// call back into still has all its members.
MixerRegion::~MixerRegion() {
  heightAnimator_.DisconnectFromAll();
  heightAnimator_.CancelPending();
  meterRefresher_.DisconnectFromAll();
  meterRefresher_.CancelPending();
  layoutWanted_.DisconnectFromAll();
  layoutWanted_.CancelPending();
  focusFollower_.DisconnectFromAll();
  focusFollower_.CancelPending();
  parameterRefresher_.DisconnectFromAll();
  parameterRefresher_.CancelPending();
  colorFollower_.DisconnectFromAll();
  colorFollower_.CancelPending();
  zoomSlider_.Detach();
  buttons_.Attach(nullptr);
  masterDock_.Remove();
  busDock_.Remove();
  panel_.Detach();
  pane_.Detach();
}

// The cast holds because the constructor accepts only a MixerRegionType as descriptor. Callers
// check the result for null.
MixerRegionType* MixerRegion::Settings() const noexcept { return static_cast<MixerRegionType*>(Descriptor()); }

std::int32_t MixerRegion::TitleHeight() const noexcept {
  const MixerRegionType* settings = Settings();
  if (settings == nullptr || !settings->settings.titleBar) return 0;
  return PaneTitleBarHeight();
}

// Derives the sizes from the button size in whole pixels; fields not set here keep their defaults.
// A button size of 42 gives spacing 210 / 18 = 11, half button 21 and scale 2.0.
MixerMetrics MixerRegion::MeasureMetrics() const {
  MixerMetrics m;
  const TimelineServices& services = GetTimelineServices();
  m.buttonSize = services.buttonSize ? services.buttonSize() : kDefaultButtonSize;
  m.spacing = 5 * m.buttonSize / 18;
  m.halfButton = m.buttonSize / 2;
  m.uiScale = double(m.buttonSize) / kDefaultButtonSize;
  m.font = GetEditorViewServices().normalFont;
  return m;
}

// The signals that drive refreshes are held only while the pane shows. focusFollower_ is connected
// in ConnectSignals but let go here as well.
void MixerRegion::OnShown(bool shown) {
  if (shown) {
    if (Signal* tick = GetTimelineServices().heartbeat) meterRefresher_.ConnectTo(*tick);
    if (EditorView* view = View()) parameterRefresher_.ConnectTo(view->PlayPositionChanged);
    if (Signal* colors = GetTimelineServices().colorsChanged) colorFollower_.ConnectTo(*colors);
  } else {
    colorFollower_.DisconnectFromAll();
    meterRefresher_.DisconnectFromAll();
    meterRefresher_.CancelPending();
    parameterRefresher_.DisconnectFromAll();
    parameterRefresher_.CancelPending();
    focusFollower_.DisconnectFromAll();
    focusFollower_.CancelPending();
    // A hidden pane gets no heartbeat: an animation ends at its target.
    if (animation_.animating) EndAnimation();
  }
  TimelineRegion::OnShown(shown);
}

void MixerRegion::OnResized() {
  TimelineRegion::OnResized();
  rebuildCallback.Post();
}

void MixerRegion::ConnectSignals(LockToken& token) {
  TimelineRegion::ConnectSignals(token);
  // A hidden pane connects nothing beyond what the base class does, so it is not laid out again
  // for each change of the tracks.
  if (!IsShown()) return;
  EditorView* view = View();
  Arrangement* arrangement = view != nullptr ? view->GetEditedArrangement(token) : nullptr;
  if (arrangement == nullptr) return;
  rebuildCallback.ConnectTo(arrangement->StructureChanged);
  rebuildCallback.ConnectTo(arrangement->TrackLayoutChanged);
  rebuildCallback.ConnectTo(arrangement->RmsScaleChanged);
  focusFollower_.ConnectTo(arrangement->FocusTrackChanged);
}

// Both side sets are compared with the pane's present ones, so that a layout is done only for a
// real change. The result tells Rebuild that the viewport may have another size and the strips
// must be laid out again.
bool MixerRegion::ConfigurePane(ScrollPane& pane, std::uint32_t bars) {
  enum : std::int32_t { kLeftSide = 1, kTopSide = 2, kRightSide = 4, kBottomSide = 8 };
  const Rect& r = pane.RectRef();
  const bool top = TitleHeight() > 0 || IsRecessAbove();
  const bool bottom = IsRecessBelow();
  std::int32_t inner = 0;
  // A left or right edge that lies inside the region borders on the column or a dock and is
  // shaded; one at the region's own edge is not.
  if (r.x > 0) inner |= kLeftSide;
  if (r.x + r.width < RectRef().width) inner |= kRightSide;
  if (top) inner |= kTopSide;
  // With a horizontal scroll bar the content no longer reaches the bottom edge, so only the outer
  // set keeps that side.
  if ((bars & ScrollPane::kScrollHorizontally) == 0 && bottom) inner |= kBottomSide;
  std::int32_t outer = inner | (top ? kTopSide : 0) | (bottom ? kBottomSide : 0);
  const bool barsChanged = pane.ScrollFlags() != bars;
  const bool changed = barsChanged || pane.shadeSides != inner || pane.barBorders != outer;
  pane.shadeSides = inner;
  pane.barBorders = outer;
  if (barsChanged) pane.SetScrollDirections(bars);
  else if (changed) pane.Layout();
  pane.InvalidateAll();
  return changed;
}

void MixerRegion::OnFocusTrackChanged(void* self) {
  auto& region = *static_cast<MixerRegion*>(self);
  region.panel_.FollowFocusTrack();
  for (MixerDock* dock : {&region.masterDock_, &region.busDock_})
    if (dock->Shown()) dock->Panel()->FollowFocusTrack();
}

void MixerRegion::ScrollStripIntoView(MixerStripPanel& panel, const Rect& rect) {
  // The panel decides which pane scrolls. A panel that is neither the main one nor that of a shown
  // dock has none, and nothing happens.
  ScrollPane* pane = &panel == &panel_ ? &pane_ : nullptr;
  for (MixerDock* dock : {&masterDock_, &busDock_})
    if (dock->Shown() && dock->Panel() == &panel) pane = dock->Pane();
  if (pane == nullptr) return;
  const Point scroll = pane->ScrollOffset();
  const std::int32_t target =
      StripIntoViewOffset(rect, scroll.x, pane->Viewport().RectRef().width, panel.ZoomClass());
  if (target == scroll.x) return;
  // The strips glide there with the view's scroll animation, the time kept.
  animatedPane_ = pane;
  // The animation's steps come back through SetVerticalPosition, which finds its pane by
  // animatedPane_, so that must be set first. Without a view the offset is set in one go.
  if (EditorView* view = View()) {
    AnimateScrollTo(view->GetVisibleStart(), scroll.x, target);
    return;
  }
  SetVerticalPosition(target, 0);
}

bool MixerRegion::SetVerticalPosition(int value, std::uint32_t) {
  // Only a pane that still exists: a dock's goes with the dock.
  ScrollPane* pane = animatedPane_ == &pane_ ? &pane_ : nullptr;
  for (MixerDock* dock : {&masterDock_, &busDock_})
    if (dock->Shown() && dock->Pane() == animatedPane_) pane = dock->Pane();
  if (pane == nullptr) return false;
  pane->SetScrollOffset(value, pane->ScrollOffset().y);
  pane->UpdateScrollBars();
  return true;
}

void MixerRegion::OnLayoutWanted(void* self) { static_cast<MixerRegion*>(self)->rebuildCallback.Post(); }

void MixerRegion::OnHeartbeat(void* self) { static_cast<MixerRegion*>(self)->RefreshMeters(); }

void MixerRegion::OnPositionChanged(void* self) {
  auto* region = static_cast<MixerRegion*>(self);
  region->panel_.RefreshParameterDisplays();
  for (MixerDock* dock : {&region->masterDock_, &region->busDock_})
    if (dock->Shown()) dock->Panel()->RefreshParameterDisplays();
}

void MixerRegion::OnFocusChanged(bool) {
  if (EditorView* view = View()) view->InvalidateAll();
  else InvalidateAll();
}

void MixerRegion::OnColorsChanged(void* self) {
  auto* region = static_cast<MixerRegion*>(self);
  region->panel_.ApplyColorSetup();
  for (MixerDock* dock : {&region->masterDock_, &region->busDock_})
    if (dock->Shown()) dock->Panel()->ApplyColorSetup();
}

std::int32_t MixerRegion::RefreshMeters() {
  if (meters_.read == nullptr) return 0;
  // One shared lock covers the main panel and both docks, so the project cannot change between
  // them.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  std::int32_t repainted = 0;
  const auto refresh = [&](MixerStripPanel& panel, ScrollPane& pane) {
    if (panel.StripCount() == 0) return;
    const Point offset = pane.ScrollOffset();
    // The visible part in the panel's own coordinates: the scroll offset as origin, the viewport's
    // size as extent.
    const Rect visible{offset.x, offset.y, pane.Viewport().RectRef().width, pane.Viewport().RectRef().height};
    repainted += panel.RefreshMeters(hold, meters_, visible);
  };
  refresh(panel_, pane_);
  for (MixerDock* dock : {&masterDock_, &busDock_})
    if (dock->Shown()) refresh(*dock->Panel(), *dock->Pane());
  return repainted;
}

// The order matters: metrics and settings reach the panel before any strip is laid out, the docks
// cut their share from the content before the main pane gets what is left, and the content size is
// set last, from the finished strips.
void MixerRegion::Rebuild() {
  // This layout also serves a request posted earlier, which would only repeat it.
  rebuildCallback.CancelPending();
  MixerRegionType* settings = Settings();
  if (settings == nullptr) return;
  const MixerMetrics metrics = MeasureMetrics();
  const int t = TitleHeight();
  if (IsFocused() && RectRef().height <= t) HandFocusOn();
  // Only a height at rest is remembered. One taken while minimized or in mid-animation would
  // become the height that a later restore goes to.
  if (!minimized_ && !animation_.animating && RectRef().height > t && RectRef().height != lastNormalHeight_) {
    lastNormalHeight_ = RectRef().height;
    settings->settings.lastNormalHeight = lastNormalHeight_;
  }
  // With the default metrics the column is 21 + 2 * 5 = 31 wide, so a region 800 wide leaves 769
  // for the strips.
  const int column = metrics.buttonSize + 2 * metrics.spacing;
  const Rect content{column, t, std::max(RectRef().width - column, 0), std::max(RectRef().height - t, 0)};
  panel_.SetMetrics(metrics);
  panel_.SetSettings(settings->settings);
  // The left column: the options button, the toggles, and the zoom slider
  // below them.
  const int b = metrics.buttonSize, sp = metrics.spacing;
  const int sliderTop = buttons_.Layout(t, b, sp, CornerSize(b), metrics.font) + sp;
  buttons_.ShowPressed(settings->settings.stripFlags);
  // With the default metrics the slider is 52 to 178 high. In a region 240 high with sliderTop 200
  // it would be held at 52 and run past the bottom, so the next lines hide it unless the height
  // exceeds 252.
  const int sliderHeight = std::clamp(RectRef().height - sliderTop, 2 * sp + 2 * b, 2 * sp + 8 * b);
  zoomSlider_.spacing = sp;
  zoomSlider_.SetRect({0, sliderTop, column, sliderHeight});
  zoomSlider_.SetVisible(RectRef().height > sliderTop + 2 * sp + 2 * b);
  // Held to the end of the method, since the docks and the strips are laid out from the
  // arrangement.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  EditorView* view = View();
  Arrangement* arrangement = view != nullptr ? view->GetEditedArrangement(hold) : nullptr;
  panel_.SetView(view);
  panel_.SetArrangement(arrangement);

  // The docks take their share of the content from its sides.
  Rect rest = content;
  // While the height is animated the strips keep the layout of the normal height, so they do not
  // shrink or grow with every step.
  if (animation_.animating) rest.height = std::max(lastNormalHeight_ - t, 0);
  // Both docks get the same measure, taken before either one narrows the rest: a width of 769
  // gives (769 - 10) / 3 = 253.
  const std::int32_t third = (rest.width - 2 * sp) / 3;
  MixerDockContext dock{this, view, arrangement, &settings->settings, metrics, meters_, &layoutWanted_,
                        [this](ScrollPane& pane, std::uint32_t bars) { return ConfigurePane(pane, bars); },
                        [this](MixerStripPanel& panel, const Rect& r) { ScrollStripIntoView(panel, r); }};
  masterDock_.Layout(hold, dock, settings->settings.masterDockMode, third, rest);
  busDock_.Layout(hold, dock, settings->settings.busDockMode, third, rest);

  pane_.SetRect(rest);
  // Depends on the state of the docks, so it is made after their layout.
  const MixerStripPanel::Filter filter = MainPanelFilter(masterDock_, busDock_);
  const auto layOut = [&] {
    panel_.LayoutStrips(hold, std::max(pane_.Viewport().RectRef().height, 0), settings->settings.minMeterHeight, filter);
  };
  layOut();
  const auto barsWanted = [&] {
    const Rect& viewport = pane_.Viewport().RectRef();
    std::uint32_t bars = 0;
    if (settings->settings.scrollbarAlways || panel_.RectRef().width > viewport.width) bars |= ScrollPane::kScrollHorizontally;
    if (panel_.RectRef().height > viewport.height) bars |= ScrollPane::kScrollVertically;
    return bars;
  };
  // The strips and the scroll bars depend on each other: a bar takes room from the viewport, whose
  // height the strips are laid out for. The strips are laid out again once if the pane changed,
  // and the bars are not worked out a second time.
  if (ConfigurePane(pane_, barsWanted())) layOut();
  // The panel fills the viewport even with few strips: 300 pixels of strips in a viewport of 500
  // give a panel 500 wide.
  const int width = std::max(panel_.RectRef().width, pane_.Viewport().RectRef().width);
  panel_.SetSize(width, panel_.RectRef().height);
  pane_.SetContentSize(width, panel_.RectRef().height);
  pane_.UpdateScrollBars();
  // The strips read their parameter values once.
  parameterRefresher_.Post();
  InvalidateAll();
}


// ---------------------------------------------------------------------------
// Minimizing to the title bar.

namespace {

std::uint32_t NowMilliseconds() {
  const TimelineServices& services = GetTimelineServices();
  return services.nowMs ? services.nowMs() : 0;
}

}  // namespace

// This is how an animation reaches the editor's layout: AnimateHeight only asks for a layout, and
// the animated height is then returned here ahead of all other rules. A minimized pane is held at
// its title unless a title drag has moved the boundary.
int MixerRegion::ClampHeight(const TimelineView& view, int height) const {
  if (animation_.animating) return animation_.height;
  const int t = TitleHeight();
  if ((minimized_ && !title_.resized) || height < t) return t;
  return TimelineRegion::ClampHeight(view, height);
}

void MixerRegion::StoreMinimized(bool minimized) {
  minimized_ = minimized;
  if (MixerRegionType* settings = Settings()) settings->settings.lastMinimized = minimized;
}

void MixerRegion::RelayoutEditor() {
  if (TimelineView* host = Host()) host->LayoutChanged.Post();
}

// Reverses a running animation or starts a new one. The minimized state is stored when the
// animation ends, not here, except when there is no distance to cover.
void MixerRegion::ToggleMinimized() {
  TimelineView* host = Host();
  MixerRegionType* settings = Settings();
  if (host == nullptr || settings == nullptr) return;
  const int t = TitleHeight();
  // In mid-animation the direction decides, not minimized_, which still holds the state from
  // before: a pane on its way to the title is restored.
  const bool restoring = animation_.animating ? animation_.to == t : minimized_;
  // Some other pane must be able to take the room.
  if (!restoring && !AnotherPaneCanGrow(*host, *this)) return;
  const int target = restoring ? lastNormalHeight_ : t;
  // The height is at least the title's, then cut to the room there is: a normal height of 200 with
  // room for 150 gives 150.
  const int h = std::clamp(std::max(target, t), 0, RoomForPane(*host, *this));
  const int current = RectRef().height;
  if (h == current) {
    StoreMinimized(!restoring);
    RelayoutEditor();
    return;
  }
  // Starts from the present height, so a reversal goes on from where the pane stands. The first
  // step follows below without waiting for a heartbeat.
  animation_.Start(current, h, NowMilliseconds());
  if (Signal* tick = GetTimelineServices().heartbeat) heightAnimator_.ConnectTo(*tick);
  AnimateHeight();
}

void MixerRegion::OnAnimationTick(void* self) { static_cast<MixerRegion*>(self)->AnimateHeight(); }

void MixerRegion::AnimateHeight() {
  if (!animation_.animating) return;
  const bool changed = animation_.Step(NowMilliseconds());
  // The last step needs no look at changed, because EndAnimation asks for the layout itself.
  if (!animation_.animating) {
    EndAnimation();
    return;
  }
  if (changed) RelayoutEditor();
}

void MixerRegion::EndAnimation() {
  animation_.Finish();
  heightAnimator_.DisconnectFromAll();
  heightAnimator_.CancelPending();
  const int t = TitleHeight();
  // The height reached decides, not the direction: a restore that ends no higher than the title
  // still counts as minimized. Such a height is not kept as the normal one, or the next restore
  // would have nowhere to go.
  StoreMinimized(animation_.height <= t);
  if (!minimized_) {
    lastNormalHeight_ = animation_.height;
    preferredHeight = animation_.height;
    if (MixerRegionType* settings = Settings()) settings->settings.lastNormalHeight = lastNormalHeight_;
  }
  RelayoutEditor();
}

// ---------------------------------------------------------------------------
// The strip zoom.

void MixerRegion::SetZoom(double zoom) {
  // Clamped before the comparison, so that zooming on past a limit counts as no change.
  zoom = ClampMixerZoom(zoom);
  MixerRegionType* settings = Settings();
  if (zoom == panel_.ZoomFactor() || settings == nullptr) return;
  MixerStripPlace before;
  const Track* kept = nullptr;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    EditorView* view = View();
    Arrangement* arrangement = view != nullptr ? view->GetEditedArrangement(hold) : nullptr;
    Track* focus = arrangement != nullptr ? arrangement->GetFocusTrack() : nullptr;
    if (const MixerStrip* strip = focus != nullptr ? panel_.StripOf(*focus) : nullptr) {
      kept = focus;
      // The strip's place must be noted before the zoom changes, since Rebuild moves the strips.
      // The lock ends with this block, and Rebuild takes its own.
      before = {strip->RectRef().x, strip->RectRef().width, panel_.ZoomClass()};
    }
  }
  panel_.SetZoomFactor(zoom);
  settings->settings.zoomFactor = zoom;
  zoomSlider_.InvalidateAll();
  // Without a strip of the focus track there is no place to keep, so a posted layout is enough.
  if (kept == nullptr) {
    rebuildCallback.Post();
    return;
  }
  const Point scroll = pane_.ScrollOffset();
  // Run at once, as the lines below need the strip's new rectangle and the panel's new width.
  Rebuild();
  const MixerStrip* after = panel_.StripOf(*kept);
  if (after == nullptr) return;
  const MixerStripPlace now{after->RectRef().x, after->RectRef().width, panel_.ZoomClass()};
  const std::int32_t offset =
      KeptScrollOffset(before, now, scroll.x, pane_.Viewport().RectRef().width, panel_.RectRef().width);
  pane_.SetScrollOffset(offset, scroll.y);
  pane_.UpdateScrollBars();
}

// ---------------------------------------------------------------------------
// The options: the button column, the menu and its commands.

bool MixerRegion::HandleEvent(WidgetEvent& event) {
  const bool press = event.code == kEventControlPressed || event.code == kEventControlRightPressed;
  const bool click = event.code == kEventControlClicked || event.code == kEventControlRightClicked;
  if (!press && !click) return TimelineRegion::HandleEvent(event);
  // A negative command means that the event is not from this column, and 0 is the options button.
  // A press is only swallowed; the command runs on the click, for the right button as for the
  // left.
  const int command = buttons_.CommandOf(event.data1);
  if (command < 0) return TimelineRegion::HandleEvent(event);
  if (press) return true;
  if (command == 0)
    ShowOptionsMenu();
  else
    HandleCommand(command);
  return true;
}

void MixerRegion::ShowOptionsMenu() {
  const MixerStripFlags flags = panel_.Settings().stripFlags;
  const int chosen = ShowMenuBelow(buttons_.Options(), [&](MenuBuilder& menu) {
    BuildMixerOptionsMenu(menu, flags);
    return true;
  });
  // 0 means that nothing was chosen.
  if (chosen != 0) HandleCommand(chosen);
}

bool MixerRegion::HandleCommand(int commandId) {
  const std::optional<MixerStripFlag> flag = MixerFlagOfCommand(commandId);
  MixerRegionType* settings = Settings();
  if (!flag || settings == nullptr) return TimelineRegion::HandleCommand(commandId);
  // A reference into the descriptor's settings, so the switch is kept there. The panel and buttons
  // are told at once; the strips follow with the posted layout.
  bool& on = settings->settings.stripFlags[*flag];
  on = !on;
  panel_.SetSettings(settings->settings);
  buttons_.ShowPressed(settings->settings.stripFlags);
  rebuildCallback.Post();
  return true;
}

// ---------------------------------------------------------------------------
// Keys and the wheel.

bool MixerRegion::OnKey(int virtualKey, int keyFlags) {
  // Repeats of a held key are left out, so that holding Tab does not run through the panes.
  if ((keyFlags & kKeyRepeat) == 0 && PassFocusOnTab(virtualKey, keyFlags)) return true;
  return TimelineRegion::OnKey(virtualKey, keyFlags);
}

bool MixerRegion::OnWheel(WidgetEvent& event) {
  constexpr std::uint32_t kBoth = kEventCtrl | kEventAlt;
  const Rect& area = pane_.RectRef();
  const bool inside = event.x >= area.x && event.x < area.x + area.width && event.y >= area.y &&
                      event.y < area.y + area.height;
  // Both keys must be down, hence the comparison with the whole mask. The pane's and the
  // viewport's left edges are taken off x: 131 in a pane at 31 with its viewport at 0 gives 100.
  if ((event.flags & kBoth) == kBoth && inside)
    ZoomByWheel(event.data2, event.x - area.x - pane_.Viewport().RectRef().x);
  return true;
}

void MixerRegion::ZoomByWheel(double notches, std::int32_t viewportX) {
  // A notch counts as a fraction of 0.05, so parts of a notch zoom by less.
  const double zoom = MixerZoomAfterFractionStep(panel_.ZoomFactor(), notches / 20.0);
  if (zoom == panel_.ZoomFactor()) return;
  MixerZoomAnchor anchor;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    // The anchor is looked up in panel coordinates and before the zoom changes, while the strips
    // still lie where the pointer sees them. The lock is released before ZoomKeeping, whose
    // Rebuild takes it again.
    FindZoomAnchor(panel_, viewportX + pane_.ScrollOffset().x, anchor);
  }
  ZoomKeeping(zoom, anchor, viewportX);
}

void MixerRegion::ZoomKeeping(double zoom, const MixerZoomAnchor& anchor, std::int32_t viewportX) {
  MixerRegionType* settings = Settings();
  if (zoom == panel_.ZoomFactor() || settings == nullptr) return;
  const Point scroll = pane_.ScrollOffset();
  panel_.SetZoomFactor(zoom);
  settings->settings.zoomFactor = zoom;
  zoomSlider_.InvalidateAll();
  Rebuild();
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  const std::int32_t offset = AnchoredScrollOffset(panel_, anchor, viewportX, pane_.Viewport().RectRef().width);
  // A negative offset stands for no place to scroll to; the pane then stays as Rebuild left it.
  if (offset < 0) return;
  pane_.SetScrollOffset(offset, scroll.y);
  pane_.UpdateScrollBars();
}
