/*
 * Binds an embedded editor view to the object behind the arrangement's current event and keeps it
 * in step with the host view. Signals from the arrangement and showing the pane lead to Bind,
 * which picks a profile, aligns the time axes, hands over the event and sets the range. From then
 * on visible ranges pass both ways while the profile has no time ruler, and a layout change in the
 * embedded view carries its left pane width back to the host. Hiding the pane cuts these
 * connections, and Unbind clears the profile and object before it detaches the view.
 */
#include "regions/embedded/embedded_editor_region.h"

#include <algorithm>
#include <utility>

#include "editor/profiles/editor_profile.h"
#include "editor/profiles/embedded_editor_region_type.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/pane_title_bar.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "regions/embedded/embedded_profile_choice.h"

namespace {

// The inner object of a sequence or sound event, if it is there.
Sequence* InnerObjectOf(const Event* event) {
  // IsSource guards the static cast; the dynamic cast yields null for a source that is not a
  // Sequence.
  if (event == nullptr || !event->IsSource()) return nullptr;
  return dynamic_cast<Sequence*>(static_cast<const SourceEvent*>(event)->Source());
}

// The cast is unchecked: call this only for source events, such as those for which InnerObjectOf
// gave an object.
std::int64_t SourceOffsetOf(const Event& event) { return static_cast<const SourceEvent&>(event).sourceOffset; }

}  // namespace

EmbeddedEditorRegion::EmbeddedEditorRegion(EmbeddedEditorRegionType& descriptor)
    : Region(descriptor), minimized_(descriptor.lastMinimized), normalHeight_(descriptor.lastNormalHeight) {
  id = kRegionId;
  title_.SetParent(this);
}

EmbeddedEditorRegion::~EmbeddedEditorRegion() {
  // A callback delivered after this point would run on a dying pane, so the receivers are
  // disconnected and their pending posts dropped before the children are detached.
  for (SignalCallback* receiver : {&animationStep_, &hostFocusEvent_, &embeddedLayout_, &hostRange_, &embeddedRange_}) {
    receiver->DisconnectFromAll();
    receiver->CancelPending();
  }
  embedded_.Detach();
  title_.Detach();
}

EmbeddedEditorRegionType* EmbeddedEditorRegion::Settings() const noexcept {
  return static_cast<EmbeddedEditorRegionType*>(Descriptor());
}

int EmbeddedEditorRegion::TitleHeight() const {
  const EmbeddedEditorRegionType* settings = Settings();
  return settings != nullptr && settings->titleBar ? PaneTitleBarHeight() : 0;
}

bool EmbeddedEditorRegion::EditsObject() const {
  // Bind gets here through FollowRange with a shared lock already held, so this relies on shared
  // locks nesting.
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  return IsBound() && embedded_.GetEditedObject(token) != nullptr;
}

bool EmbeddedEditorRegion::HasTimeRuler() const {
  const EditorProfile* profile = embedded_.Profile();
  return profile != nullptr && profile->HasTimeRuler();
}

std::wstring EmbeddedEditorRegion::Title() const {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sequence* object = IsBound() ? embedded_.GetEditedObject(token) : nullptr;
  if (object == nullptr) return L"Editor";
  return L"Editor: " + object->GetName();
}

void EmbeddedEditorRegion::InvalidateTitle() { Invalidate({0, 0, RectRef().width, TitleHeight()}); }

// ---------------------------------------------------------------------------
// Binding.

bool EmbeddedEditorRegion::StillShowsEventOf(LockToken& token, const Sequence& arrangement) const {
  // Compares object, place and offset instead of an event pointer, so an event replaced by an
  // equal one still counts. A stored range of 960 to 1440 matches an event at 960 with length 480,
  // but no longer once that event has moved.
  if (embedded_.GetOuterObject() != &arrangement) return false;
  const Sequence* shown = embedded_.GetEditedObject(token);
  if (shown == nullptr) return false;
  for (const Event* e = arrangement.FirstEvent(); e != nullptr; e = arrangement.NextEvent(e)) {
    if (InnerObjectOf(e) == shown && e->position == embedded_.OuterEventStart() &&
        e->position + e->length == embedded_.OuterEventEnd() && SourceOffsetOf(*e) == embedded_.OuterEventOffset())
      return true;
  }
  return false;
}

void EmbeddedEditorRegion::Bind() {
  EditorView* host = HostView();
  EmbeddedEditorRegionType* settings = Settings();
  if (host == nullptr || settings == nullptr || !IsShown()) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Arrangement* arrangement = host->GetEditedArrangement(token);
  Event* focus = arrangement != nullptr ? arrangement->GetCurrentEvent() : nullptr;
  Sequence* inner = InnerObjectOf(focus);
  // Without a usable focus event the pane keeps what it shows, as long as the arrangement still
  // holds that event in its place.
  if (inner == nullptr) {
    if (arrangement == nullptr || !StillShowsEventOf(token, *arrangement)) Unbind();
    return;
  }
  // Any change to the arrangement's events leads here too. If object, place and offset are the
  // same, stopping now keeps the profile and the visible range from being set again.
  if (IsBound() && embedded_.GetEditedObject(token) == inner && embedded_.GetOuterObject() == arrangement &&
      embedded_.OuterEventStart() == focus->position && embedded_.OuterEventEnd() == focus->position + focus->length &&
      embedded_.OuterEventOffset() == SourceOffsetOf(*focus))
    return;
  const EditorProfileList* profiles = GetEditorViewServices().profiles;
  // Profile kinds are the object kinds shifted up by one, because 0 marks a generic profile:
  // object kind 0 looks for profile kind 1.
  const int kind = static_cast<int>(inner->GetKind()) + 1;
  EditorProfile* profile = profiles != nullptr ? ChooseEmbeddedProfile(*profiles, kind, settings->lastSharedTimeline) : nullptr;
  if (profile == nullptr) {
    Unbind();
    return;
  }
  embedded_.SetProfile(profile);
  AlignWithHost();
  embedded_.SetEditedObject(token, arrangement, focus);
  // Attaching makes IsBound true, so the Rebuild after it gives the view its rectangle and aligns
  // it once more in its new place.
  if (!IsBound()) {
    embedded_.SetParent(this);
    Rebuild();
  }
  // Comes after the object is set and the view attached, since FollowRange does nothing while
  // EditsObject is false.
  FollowRange();
  SetFocusChild(&embedded_);
  InvalidateAll();
}

void EmbeddedEditorRegion::Unbind() {
  // Bind may call this repeatedly with nothing bound; returning early spares a repaint each time.
  if (!IsBound() && embedded_.Profile() == nullptr) return;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    embedded_.SetProfile(nullptr);
    embedded_.SetEditedObject(token, nullptr, nullptr);
  }
  // The focus path lets go of the view before it is detached, or FocusInnermost would still walk
  // into it.
  if (FocusChild() == &embedded_) SetFocusChild(nullptr);
  embedded_.Detach();
  InvalidateAll();
}

// With a host at x 10 whose left pane is 200 wide and this pane at x 40, the embedded left pane
// becomes 170, and both time axes start at 210.
void EmbeddedEditorRegion::AlignWithHost() {
  const EditorView* host = HostView();
  if (host == nullptr) return;
  // Both time axes start at the same x: the embedded view lies at the
  // region's left edge.
  embedded_.SetLeftPaneWidth(host->LeftPaneWidth() + host->AbsolutePosition().x - AbsolutePosition().x);
}

void EmbeddedEditorRegion::FollowRange() {
  const EditorView* host = HostView();
  if (host == nullptr || !EditsObject()) return;
  if (HasTimeRuler() && embedded_.OuterEventEnd() > embedded_.OuterEventStart())
    embedded_.SetTimeRange(embedded_.OuterEventStart(), embedded_.OuterEventEnd());
  else
    embedded_.SetTimeRange(host->GetVisibleStart(), host->GetVisibleEnd());
}

// ---------------------------------------------------------------------------
// Signals.

void EmbeddedEditorRegion::ConnectSignals(LockToken& token) {
  Region::ConnectSignals(token);
  // Old connections go first, so the receiver follows only the arrangement now being edited.
  hostFocusEvent_.DisconnectFromAll();
  if (!IsShown()) return;
  EditorView* host = HostView();
  if (Arrangement* arrangement = host != nullptr ? host->GetEditedArrangement(token) : nullptr) {
    hostFocusEvent_.ConnectTo(arrangement->CurrentEventChanged);
    // The shown event may move or go away while the focus stays.
    hostFocusEvent_.ConnectTo(arrangement->EventsChanged);
  }
  // The host's object may have changed: bind anew.
  hostFocusEvent_.Post();
}

void EmbeddedEditorRegion::OnShown(bool shown) {
  Region::OnShown(shown);
  // Disconnecting on both paths keeps a repeated show from connecting a receiver twice.
  embeddedLayout_.DisconnectFromAll();
  hostRange_.DisconnectFromAll();
  embeddedRange_.DisconnectFromAll();
  if (!shown) {
    hostFocusEvent_.DisconnectFromAll();
    hostFocusEvent_.CancelPending();
    // A hidden pane gets no heartbeat: an animation ends at its target.
    if (animation_.animating) EndAnimation();
    return;
  }
  embeddedLayout_.ConnectTo(embedded_.LayoutChanged);
  embeddedRange_.ConnectTo(embedded_.RangeChanged);
  if (EditorView* host = HostView()) hostRange_.ConnectTo(host->RangeChanged);
  Bind();
}

void EmbeddedEditorRegion::OnHostFocusEvent(void* self) { static_cast<EmbeddedEditorRegion*>(self)->Bind(); }

void EmbeddedEditorRegion::OnEmbeddedLayout(void* self) {
  auto* region = static_cast<EmbeddedEditorRegion*>(self);
  EditorView* host = region->HostView();
  EmbeddedEditorRegionType* settings = region->Settings();
  if (host == nullptr || settings == nullptr || !region->IsBound()) return;
  const EditorView& embedded = region->embedded_;
  // The inverse of AlignWithHost: an embedded view at x 40 with a left pane of 170 gives a host at
  // x 10 a left pane of 200.
  host->SetLeftPaneWidth(embedded.AbsolutePosition().x + embedded.LeftPaneWidth() - host->AbsolutePosition().x);
  // Remembered for ChooseEmbeddedProfile, which prefers a profile of the same sort at the next
  // bind.
  settings->lastSharedTimeline = !region->HasTimeRuler();
  region->FollowRange();
}

void EmbeddedEditorRegion::OnHostRange(void* self) {
  auto* region = static_cast<EmbeddedEditorRegion*>(self);
  const EditorView* host = region->HostView();
  // An embedded view with a time ruler keeps a range of its own, so host scrolling must not touch
  // it.
  if (host == nullptr || region->HasTimeRuler() || !region->EditsObject()) return;
  region->embedded_.SetTimeRange(host->GetVisibleStart(), host->GetVisibleEnd());
}

void EmbeddedEditorRegion::OnEmbeddedRange(void* self) {
  auto* region = static_cast<EmbeddedEditorRegion*>(self);
  EditorView* host = region->HostView();
  if (host == nullptr || region->HasTimeRuler() || !region->EditsObject()) return;
  host->SetTimeRange(region->embedded_.GetVisibleStart(), region->embedded_.GetVisibleEnd());
}

// ---------------------------------------------------------------------------
// Layout and focus.

void EmbeddedEditorRegion::OnResized() {
  Region::OnResized();
  rebuildCallback.Post();
}

void EmbeddedEditorRegion::Rebuild() {
  // This pass does the work of a posted rebuild, so a pending one is dropped.
  rebuildCallback.CancelPending();
  const int t = TitleHeight();
  const int w = RectRef().width;
  const int h = RectRef().height;
  title_.SetRect({0, 0, w, t});
  if (IsFocused() && t >= h) {
    // A pane no higher than its title bar passes the focus on.
    if (TimelineView* host = Host()) {
      bool moved = false;
      const auto& regions = host->GetRegions();
      const auto at = std::find_if(regions.begin(), regions.end(), [&](const auto& r) { return r.get() == this; });
      // The panes below are tried first, then those above from the nearest up: from index 2 of
      // five the order is 3, 4, 1, 0.
      for (auto i = at; !moved && i != regions.end() && ++i != regions.end();) moved = (*i)->TakeFocus();
      for (auto i = at; !moved && i != regions.begin();) moved = (*--i)->TakeFocus();
      if (!moved) host->SetFocus();
    }
  }
  // Only the height of an open, settled pane is remembered; a height from the middle of an
  // animation would spoil the one to restore.
  if (!minimized_ && !animation_.animating && h > t && h != normalHeight_) StoreNormalHeight(h);
  // While minimised or animating, the embedded view keeps its height instead of shrinking with the
  // pane. Otherwise it fills the rest: 300 with a title of 20 gives 280.
  const int below = minimized_ || animation_.animating ? embedded_.RectRef().height : h - t;
  embedded_.SetRect({0, t, w, std::max(below, 0)});
  if (IsBound()) AlignWithHost();
  InvalidateAll();
}

void EmbeddedEditorRegion::FocusInnermost() {
  // With no focus child, as after Unbind, the pane itself takes the focus.
  Widget* target = this;
  while (target->FocusChild() != nullptr) target = target->FocusChild();
  target->SetFocus();
}

bool EmbeddedEditorRegion::TakeFocus() {
  if (IsFocused() || RectRef().height <= TitleHeight()) return false;
  FocusInnermost();
  return true;
}

bool EmbeddedEditorRegion::TakeFocusOrExpand() {
  // Asked again while it has the focus, an open pane minimises and a minimised one opens.
  if (IsFocused() || minimized_ || RectRef().height == TitleHeight())
    ToggleMinimized();
  else
    FocusInnermost();
  return true;
}

// The title bar is painted according to the focus, so its strip is all that needs repainting.
void EmbeddedEditorRegion::OnFocusChanged(bool) { InvalidateTitle(); }

bool EmbeddedEditorRegion::OnKey(int virtualKey, int keyFlags) { return PassFocusOnTab(virtualKey, keyFlags); }

bool EmbeddedEditorRegion::HandleEvent(WidgetEvent& event) {
  // Claims control presses and clicks without acting on them.
  return event.code == kEventControlPressed || event.code == kEventControlClicked;
}
