/*
 * Runs the inspector's track panel: its buttons, up to three value readouts and the event list.
 * Signals of the track, its arrangement and the transport reach receivers, which are also posted
 * by hand when the panel's track or visibility changes. RefreshButtons decides which buttons are
 * attached and how they look, then posts the layout receiver, because Layout places things by what
 * is attached. Clicks arrive in HandleEvent and go on to ActOnButton. A drag on a readout starts
 * in OnLeftDown, edits the track on each move and is wound up in OnCaptureLost. Model reads take
 * the shared project lock, edits the exclusive one.
 */
#include "pages/inspector/inspector_track_panel.h"

#include <algorithm>

#include "editor/makers/edit_action_makers.h"
#include "actions/events/delete_events_action.h"
#include "editor/tracks/bounce_track_commands.h"
#include "editor/tracks/track_state_commands.h"
#include "editor/tracks/track_status_text.h"
#include "editor/tracks/track_windows.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/views/list_metrics.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "pages/inspector/track_inspector.h"

namespace {

constexpr int kTrackPanelDeleteKey = 0x2E;
constexpr int kHalfMix = 128;
// The default corner roundness, in hundredths of the button size / 7.
constexpr std::int32_t kRoundness = 20;

// Ids of the buttons by role.
constexpr std::array<std::int32_t, InspectorTrackPanel::kButtonCount> kButtonIds = {
    0x10028, 0x10029, 0x1002A, 0x1008D, 0x1008E, 0x1008F, 0x10090, 0};
// The skin's track letters (S, M, R, B) of bounce, solo, mute and record arm.
constexpr std::array<int, 4> kLetterOf = {3, 0, 1, 2};

// The track's own state, or when only effective the state colour mixed
// half with the button colour.
ColorValue LitColor(int shadeSet, bool own) {
  const ColorValue color = ShadeOf(shadeSet, 0);
  return own ? color : BlendColors(color, ResolveThemeColor(ThemeColorRef(ThemePalette::kButtonFace)), kHalfMix);
}

// The chain's bounce track: from the chain's last track up through hosted
// effects to the first with bounce enabled.
Track* ChainBounceTrack(Track& track) {
  Track* t = track.ChainEnd();
  // The climb ends at the first track that is not a chain child, so a chain without an enabled
  // bounce gives null.
  for (; t != nullptr; t = t->IsChainChild() ? t->GetChainHost() : nullptr)
    if (t->IsBounceEnabled()) return t;
  return nullptr;
}

void SetButtonLook(ButtonControl& button, bool lit, ColorValue litColor, Bitmap* image, Bitmap* litImage) {
  // Each part is compared before it is set, so a refresh that changes nothing causes no repaint.
  if (button.highlightFaceColor != litColor) {
    button.SetHighlightColor(litColor, ThemeColorRef(ThemePalette::kSelectionText));
    button.InvalidateAll();
  }
  if (button.IsHighlighted() != lit) button.SetHighlighted(lit);
  if (button.image != image || button.highlightImage != litImage) {
    button.image = image;
    button.highlightImage = litImage;
    button.ClearImages();
    button.InvalidateAll();
  }
}

// The right and bottom edges are outside: x 10 with width 20 holds 10 to 29.
bool Holds(const Rect& r, Point p) { return p.x >= r.x && p.x < r.Right() && p.y >= r.y && p.y < r.Bottom(); }

// A button is hidden by detaching it from its parent, and Layout reads that parent to learn
// whether the bounce button is there.
void Show(ButtonControl& button, Widget* parent, bool on) {
  if (on && button.Parent() != parent) button.SetParent(parent);
  if (!on && button.Parent() != nullptr) button.Detach();
}

}  // namespace

InspectorTrackPanel::InspectorTrackPanel() {
  id = kElementId;
  layoutReceiver_.SetPriority(11);
  buttonReceiver_.SetPriority(12);
  for (int role = 0; role < kButtonCount; ++role) {
    ButtonControl& button = RoleButton(role);
    button.id = kButtonIds[static_cast<std::size_t>(role)];
  }
  RoleButton(kTrackMenu).SetFaceKind(0);
  RoleButton(kProperties).SetFaceKind(1);
  RoleButton(kProperties).SetLabel(L"...");
  RoleButton(kStickie).SetFaceKind(2);
  stickie_.toolHint.hintSide = 8;
  status_.toolHint.hintSide = 8;
  status_.SetLabel(L"!");
  RoleButton(kBounce).SetFaceKind(1);
  RoleButton(kSolo).SetFaceKind(5);
  RoleButton(kMute).SetFaceKind(5);
  RoleButton(kRecordArm).SetFaceKind(2);
  // The track menu button is attached for good; the other buttons wait for RefreshButtons, which
  // attaches them once there is a track.
  RoleButton(kTrackMenu).SetParent(this);
  // Each readout points into edits_, so both arrays must live equally long, as they do as members
  // of the panel.
  for (std::size_t i = 0; i < edits_.size(); ++i) readouts_[i].edits = &edits_[i];
  list_.SetParent(this);
  // The arrangement is looked up at each call, so the list follows whatever the editor shows at
  // that moment; without an inspector or an editor the result is null.
  list_.arrangement = [this](LockToken& token) -> Arrangement* {
    TrackInspector* inspector = Inspector();
    EditorView* view = inspector != nullptr ? inspector->Editor() : nullptr;
    return view != nullptr ? view->GetEditedArrangement(token) : nullptr;
  };
  // Without an inspector there is no font to measure with, and 7 pixels a character stand in: ten
  // characters count as 70.
  list_.textWidth = [this](const std::wstring& text) {
    TrackInspector* inspector = Inspector();
    return inspector != nullptr ? inspector->TextWidth(text) : static_cast<std::int32_t>(text.size()) * 7;
  };
  SetFocusChild(&list_);
}

// The receivers are closed before the track reference is dropped and the widgets are detached, so
// that a signal does not find the panel half taken down.
InspectorTrackPanel::~InspectorTrackPanel() {
  buttonReceiver_.Close();
  layoutReceiver_.Close();
  listReceiver_.Close();
  selectionReceiver_.Close();
  track_.Reset();
  list_.Detach();
  status_.Detach();
  stickie_.Detach();
  for (ButtonControl& button : plainButtons_) button.Detach();
}

ButtonControl& InspectorTrackPanel::RoleButton(int role) {
  if (role == kStickie) return stickie_;
  if (role == kStatus) return status_;
  // The stickie button is not in this array, so roles after kStickie move down by one: kStickie +
  // 1 uses index kStickie.
  return plainButtons_[static_cast<std::size_t>(role < kStickie ? role : role - 1)];
}

TrackInspector* InspectorTrackPanel::Inspector() const { return FindTrackInspector(const_cast<InspectorTrackPanel*>(this)); }

// The fallback of 21 lets Layout work while the panel is not inside an inspector.
std::int32_t InspectorTrackPanel::ButtonSize() const {
  const TrackInspector* inspector = Inspector();
  return inspector != nullptr ? inspector->ButtonSize() : 21;
}

Track* InspectorTrackPanel::GetTrack() const { return static_cast<Track*>(track_.Get()); }

void InspectorTrackPanel::SetTrack(Track* track) {
  // Setting the same track again leaves a running drag and the readouts' open steps alone.
  if (track == GetTrack()) return;
  track_.Set(track);
  // A running drag belonged to the former track. Clearing dragging_ here keeps the next mouse move
  // from editing the new one.
  if (dragging_) OnCaptureLost();
  // The readouts' open steps were the former track's.
  for (TrackValueEdits& edits : edits_) edits.ForgetPendingEdit();
  ConnectTrackSignals();
  PostRefresh();
}

void InspectorTrackPanel::PostRefresh() {
  buttonReceiver_.Post();
  layoutReceiver_.Post();
  listReceiver_.Post();
}

void InspectorTrackPanel::ConnectTrackSignals() {
  // Everything is disconnected first, so the former track's signals are dropped and calling this
  // again does not connect a signal twice. The layout receiver is missing here because it is
  // connected to no signal, just posted.
  buttonReceiver_.DisconnectFromAll();
  listReceiver_.DisconnectFromAll();
  selectionReceiver_.DisconnectFromAll();
  Track* track = GetTrack();
  // A hidden panel listens to nothing; OnShown connects again when it appears.
  if (!IsShown() || track == nullptr) return;
  buttonReceiver_.ConnectTo(track->Changed);
  if (Arrangement* arrangement = track->GetArrangement()) {
    buttonReceiver_.ConnectTo(arrangement->StructureChanged);
    selectionReceiver_.ConnectTo(arrangement->EventsChanged);
  }
  // Record arm and a realtime bounce light only while the transport plays
  // the track's arrangement.
  if (Signal* transport = GetEditorViewServices().engineStateChanged) buttonReceiver_.ConnectTo(*transport);
  listReceiver_.ConnectTo(track->EventListChanged);
  listReceiver_.ConnectTo(track->EventContentChanged);
}

void InspectorTrackPanel::OnShown(bool shown) {
  DropDownSelector::OnShown(shown);
  if (shown) {
    // Changes made while the panel was hidden were not heard, so showing it refreshes everything
    // and not just the connections.
    ConnectTrackSignals();
    PostRefresh();
    return;
  }
  // Disconnecting stops new signals, but a refresh may already be queued; cancelling it keeps a
  // hidden panel from doing that work.
  for (SignalCallback* receiver : {&buttonReceiver_, &layoutReceiver_, &listReceiver_, &selectionReceiver_}) {
    receiver->DisconnectFromAll();
    receiver->CancelPending();
  }
}

void InspectorTrackPanel::RefreshButtons() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  Track* track = GetTrack();
  // The loop starts after the track menu button, which stays even without a track. It also
  // attaches the status and bounce buttons, and the code below detaches them again if the track
  // has no use for them.
  for (int role = kProperties; role < kButtonCount; ++role) Show(RoleButton(role), this, track != nullptr);
  if (track == nullptr) {
    layoutReceiver_.Post();
    DropDownSelector::Button().InvalidateAll();
    return;
  }
  SkinBitmaps& skin = ProgramSkin();
  // The button is there without a note too, then with the tinted sheet and no hint.
  const bool hasNote = !track->Properties().note.empty();
  stickie_.image = stickie_.highlightImage = hasNote ? &skin.noteSheet : &skin.noteSheetTinted;
  stickie_.ClearImages();
  stickie_.toolHint.hint.Clear();
  if (hasNote) {
    const TrackInspector* inspector = Inspector();
    stickie_.toolHint.hint.SetLayout(300, ButtonSize() * 5 / 18, 0x000000, 0xA0F0F0);
    stickie_.toolHint.hint.SetText(track->Properties().note, inspector != nullptr ? inspector->TextFont() : nullptr);
  }

  const InstanceSlotFlags slot = InstanceSlotFlagsOf(hold, *track);
  const bool hasStatus = HasTrackStatus(*track, slot);
  Show(status_, this, hasStatus);
  if (hasStatus) {
    const TrackStatus described = DescribeTrackStatus(*track, slot);
    // Searching backwards from position 0 can match just at the start, so this asks whether the
    // heading begins with "Error"; the word further on does not count.
    const bool error = slot.couldNotLoad || slot.illegalAction || described.heading.rfind(L"Error", 0) == 0;
    status_.SetFaceColor(error ? 0x0000FF : 0x00FFFF, 0, ThemeColorRef(ThemePalette::kText));
  }

  const TrackProperties& p = track->Properties();
  const TrackDerived& d = track->Derived();
  // The bounce may belong to a host further up the chain, so its state is read from that track and
  // not from the panel's own.
  Track* bounce = ChainBounceTrack(*track);
  const bool bouncePlays = bounce != nullptr && bounce->Derived().bouncePlaying;
  Show(RoleButton(kBounce), this, bounce != nullptr);
  // The transport plays this arrangement (always so without a transport).
  const auto& engineObject = GetEditorViewServices().engineObject;
  const bool playTarget = !engineObject || engineObject() == track->GetArrangement();
  if (bounce != nullptr) {
    // A realtime bounce set to record lights up just while the transport is on this arrangement;
    // one that is not realtime lights up regardless of the transport.
    const bool recording = bounce->Properties().bounceRecord && (!bounce->Properties().realtimeBounce || playTarget);
    const bool on = bouncePlays || recording;
    // If the bounce plays and is also set to record, the bounce colour wins.
    SetButtonLook(RoleButton(kBounce), on, ShadeOf(bouncePlays ? ColorSetup::kBounceShades : ColorSetup::kRecordShades, 0),
                  &skin.TrackLetter(kLetterOf[0], 1, on ? 0 : 2), &skin.TrackLetter(kLetterOf[0], 0, on ? 0 : 2));
  }
  // The solo button shows three things apart: it is lit when the track is effectively soloed, its
  // colour is full when the solo is the track's own, and its letter also follows an automatic
  // solo.
  const bool soloImage = p.solo || p.automaticSolo;
  SetButtonLook(RoleButton(kSolo), d.soloed, LitColor(ColorSetup::kSoloShades, p.solo),
                &skin.TrackLetter(kLetterOf[1], 1, soloImage ? 0 : 2), &skin.TrackLetter(kLetterOf[1], 0, soloImage ? 0 : 2));
  // Lit means silent for whatever reason, so a track silenced without its own mute shows the
  // half-mixed colour. A playing bounce keeps the button dark even though the track is silent.
  SetButtonLook(RoleButton(kMute), track->silent && !bouncePlays, LitColor(ColorSetup::kMuteShades, p.mute),
                &skin.TrackLetter(kLetterOf[2], 1, p.mute ? 0 : 2), &skin.TrackLetter(kLetterOf[2], 0, p.mute ? 0 : 2));
  SetButtonLook(RoleButton(kRecordArm), d.recordActive && playTarget, LitColor(ColorSetup::kRecordShades, p.recordArm),
                &skin.TrackLetter(kLetterOf[3], 1, p.recordArm ? 0 : 2),
                &skin.TrackLetter(kLetterOf[3], 0, p.recordArm ? 0 : 2));
  // The layout has to run after this, since attaching or detaching the bounce button moves the
  // solo and status buttons.
  layoutReceiver_.Post();
  DropDownSelector::Button().InvalidateAll();
}

void InspectorTrackPanel::Layout() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  const Track* track = GetTrack();
  const TrackInspector* inspector = Inspector();
  const std::int32_t w = RectRef().width;
  const std::int32_t h = RectRef().height;
  const std::int32_t b = ButtonSize();
  // Sizes derive from the button size with integer division: for 21, g is 105 / 18 = 5, r is 420 /
  // 700 = 0 and o is 21 + 3 + 0 = 24.
  const std::int32_t g = b * 5 / 18;
  const std::int32_t r = b * kRoundness / 700;
  const std::int32_t o = b + b / 7 + r;
  std::int32_t y = g + 1;
  const auto place = [&](int role, std::int32_t x, std::int32_t width) {
    const Rect face{x, y, width, b};
    ButtonControl& button = RoleButton(role);
    // An unchanged face is skipped unless the button has no height yet, which means it was not
    // laid out before. The widget is one pixel larger than the face on each side.
    if (button.GetRect() != face || button.RectRef().height == 0)
      button.SetFaceRect(face, {face.x - 1, face.y - 1, face.width + 2, face.height + 2});
  };
  place(kTrackMenu, g, b);
  // The row is placed from the right edge inwards. With w 300 and the sizes above, x goes 271,
  // 246, 212 and 187 for stickie, properties, record arm and mute.
  std::int32_t x = w - o - g;
  place(kStickie, x, o);
  x -= o + 1;
  place(kProperties, x, o);
  x -= 2 * g + o;
  place(kRecordArm, x, o);
  x -= o - r + 1;
  place(kMute, x, o - r);
  // Without a bounce button, solo becomes the left end of the group and takes the face kind and
  // full width o that bounce would have had. In the example solo and bounce lie at 162 and 137,
  // otherwise solo lies at 137.
  const bool bounceShown = RoleButton(kBounce).Parent() == this;
  RoleButton(kSolo).SetFaceKind(bounceShown ? 5 : 1);
  if (bounceShown) {
    x -= o - r + 1;
    place(kSolo, x, o - r);
    x -= o + 1;
    place(kBounce, x, o);
  } else {
    x -= o + 1;
    place(kSolo, x, o);
  }
  // Counted from the group's left end, which is the same either way: 137 - 10 - 21 = 106.
  x -= 2 * g + b;
  place(kStatus, x, b);

  // The readouts the track has switched on, below the buttons.
  y = b + 2 * g + 1;
  const std::int32_t icon = ProgramListMetrics().rowHeight;
  const std::int32_t readoutWidth = w - 2 * g - 2;
  const RackControlType type = inspector != nullptr ? inspector->Settings().controlType : RackControlType::kSliderPopup;
  const bool dial = type == RackControlType::kDial;
  const std::int32_t labelWidth = inspector != nullptr ? inspector->TextWidth(L"Rnd. Velocity") : 80;
  // A dial leaves the whole width to the column; otherwise it is what remains beside the widest
  // label: 288 - 80 - 10 = 198 for w 300 and the fallback label width. A narrow panel gives 0 and
  // not a negative width.
  const std::int32_t valueColumn = dial ? readoutWidth : std::max(0, readoutWidth - labelWidth - 2 * g);
  const std::array<bool, kReadoutCount> enabled = {
      track != nullptr && track->Properties().transposeEnabled,
      track != nullptr && track->Properties().randomTimingEnabled,
      track != nullptr && track->Properties().randomVelocityEnabled};
  bool any = false;
  for (int k = 0; k < kReadoutCount; ++k) {
    ParameterReadout& readout = readouts_[static_cast<std::size_t>(k)];
    // ReadoutAt tests this flag, so a readout that is switched off cannot be hit.
    placed_[static_cast<std::size_t>(k)] = enabled[static_cast<std::size_t>(k)];
    if (!enabled[static_cast<std::size_t>(k)]) {
      readout.rect = {};
      continue;
    }
    const Rect area{g + 1, y, readoutWidth, icon + 6};
    // The width comes from a long sample text, not from the current value, so it does not shift
    // while the value changes.
    readout.valueTextWidth = type == RackControlType::kSlider && inspector != nullptr
                                 ? inspector->TextWidth(k == 0 ? L"R99" : L"+99.99") + 5
                                 : 0;
    // The slider with a readout writes the value on a knob the size of the
    // rack's: transpose as wide as pan's, the others as gain's.
    const RackOptions* rack = inspector != nullptr ? &inspector->Rack().Options() : nullptr;
    readout.knobSize = type == RackControlType::kSliderReadout && rack != nullptr
                           ? (k == 0 ? rack->panKnobText : rack->gainKnobText)
                           : PixelSize{};
    readout.Configure(static_cast<ReadoutKind>(k), area, !dial, valueColumn);
    y += area.height + 1;
    any = true;
  }
  // With rows of 16 one readout takes y from 32 to 55, and this extra gap brings the list to 61;
  // without readouts the list starts at 32.
  if (any) y += g + 1;

  const Rect listRect{g, y, w - 2 * g, h - g - y};
  // With no room left the list is detached, and a later layout with enough height attaches it
  // again.
  if (listRect.height < 1) {
    if (list_.Parent() != nullptr) list_.Detach();
  } else {
    list_.SetRowHeight(std::max<std::int32_t>(icon, 22));
    list_.gap = g;
    if (inspector != nullptr) list_.font = inspector->TextFont();
    if (list_.Parent() != this) list_.SetParent(this);
    if (list_.GetRect() != listRect) list_.SetRect(listRect);
  }
  InvalidateAll();
}

void InspectorTrackPanel::RebuildEventList() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  // The events of the arrangement the editor shows; none without one.
  const bool edits = list_.arrangement(hold) != nullptr;
  list_.Rebuild(hold, edits ? GetTrack() : nullptr);
}

void InspectorTrackPanel::FollowEventSelection() {
  // A queued rebuild means the rows may be out of date, so the selection is not applied to them.
  if (listReceiver_.IsQueued()) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  list_.FollowEventSelection(hold);
}

int InspectorTrackPanel::ReadoutAt(Point point) const {
  for (int k = 0; k < kReadoutCount; ++k)
    if (placed_[static_cast<std::size_t>(k)] && Holds(readouts_[static_cast<std::size_t>(k)].rect, point))
      return k;
  // The result -1 means no readout; OnLeftDown then leaves the event to others.
  return -1;
}

bool InspectorTrackPanel::OnLeftDown(WidgetEvent& event) {
  const int k = ReadoutAt({event.x, event.y});
  Track* track = GetTrack();
  if (k < 0 || track == nullptr) return false;
  ParameterReadout& readout = readouts_[static_cast<std::size_t>(k)];
  // The double click is tested before Ctrl, so a double click with Ctrl held opens the properties
  // and does not reset the value. No project lock is held during that call.
  if ((event.flags & kEventDoubleClick) != 0) {
    ObjectRef ref;
    ref.Set(track);
    EditTrackProperties(ref, k);
    return true;
  }
  if ((event.flags & kEventCtrl) != 0) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    readout.ResetToDefault(token, *track);
    Invalidate(readout.rect);
    return true;
  }
  {
    // Starting a drag takes just the shared lock, and the block ends it before the capture is
    // taken; each later move takes the exclusive lock for itself.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    readout.BeginDrag(*track, event);
  }
  // Both fields are set before the capture starts, because the other mouse handlers and
  // OnCaptureLost work from them.
  dragging_ = true;
  dragReadout_ = k;
  SetCapture();
  return true;
}

bool InspectorTrackPanel::OnMouseMove(WidgetEvent& event) {
  if (!dragging_) return false;
  // If the track has gone the move edits nothing, but it is still consumed while the drag lasts.
  if (Track* track = GetTrack()) {
    ParameterReadout& readout = readouts_[static_cast<std::size_t>(dragReadout_)];
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    readout.DragEdit(token, *track, event);
    Invalidate(readout.rect);
  }
  return true;
}

bool InspectorTrackPanel::OnLeftUp(WidgetEvent& /*event*/) {
  if (!dragging_) return false;
  // Releasing the button does no more than give up the capture; clearing the drag state is left to
  // OnCaptureLost, so a normal end and a lost capture share one path.
  ReleaseCapture();
  return true;
}

void InspectorTrackPanel::OnCaptureLost() {
  if (!dragging_) return;
  ParameterReadout& readout = readouts_[static_cast<std::size_t>(dragReadout_)];
  // The readout is asked first because a right click may already have cancelled its drag. The
  // repaint comes before dragReadout_ becomes -1, which is no valid index.
  if (readout.IsDragging()) readout.EndDrag();
  Invalidate(readout.rect);
  dragging_ = false;
  dragReadout_ = -1;
}

// During a drag a right click takes the edit back. The cancel must come before the capture is
// released, or OnCaptureLost would end the drag as a normal one.
bool InspectorTrackPanel::OnRightDown(WidgetEvent& /*event*/) {
  if (!dragging_) return false;
  if (Track* track = GetTrack()) {
    ParameterReadout& readout = readouts_[static_cast<std::size_t>(dragReadout_)];
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    readout.CancelDrag(*track);
    Invalidate(readout.rect);
  }
  ReleaseCapture();
  DiscardPendingClicks();
  return true;
}

bool InspectorTrackPanel::OnKey(int virtualKey, int keyFlags) {
  if (virtualKey != kTrackPanelDeleteKey || (keyFlags & (kKeyShift | kKeyCtrl | kKeyAlt)) != 0) return false;
  // Repeats and the release are consumed without effect, so holding the key down deletes once.
  if ((keyFlags & (kKeyRepeat | kKeyReleased)) != 0) return true;
  Track* track = GetTrack();
  if (track == nullptr) return true;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Arrangement* arrangement = list_.arrangement(token);
  // The count covers the whole arrangement, not just this track, so it is no more than a quick way
  // out when nothing at all is selected.
  if (arrangement == nullptr || arrangement->GetSelectedEventCount() == 0) return true;
  std::unique_ptr<DeleteEventsAction> action = MakeDeleteTrackEventsAction(token, *arrangement, track);
  // With the selected events all on other tracks the action is empty, and it is then dropped
  // without being performed.
  if (!action->Events().empty()) arrangement->PerformAction(token, std::move(action));
  return true;
}

void InspectorTrackPanel::ActOnButton(int role, std::uint32_t eventFlags) {
  TrackInspector* inspector = Inspector();
  EditorView* view = inspector != nullptr ? inspector->Editor() : nullptr;
  const std::uint32_t flags = eventFlags & (kEventShift | kEventCtrl | kEventAlt);
  // These roles open a menu or a window, so they are dealt with before the exclusive lock is
  // taken; holding it meanwhile would block other users of the project.
  switch (role) {
    case kTrackMenu:
      if (view != nullptr) TrackMenu::Show(*view, {}, &RoleButton(kTrackMenu), track_, TrackMenu::kTrackList);
      return;
    case kProperties: EditTrackProperties(track_, -1); return;
    case kStickie: OpenTrackStickieNote(track_); return;
    default: break;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  // The track is fetched after the lock is held, so the null test and the toggle see the same
  // state.
  Track* track = GetTrack();
  if (track == nullptr) return;
  switch (role) {
    case kBounce: ToggleTrackBounce(token, *track, flags); break;
    case kSolo: ToggleTrackSolo(token, *track, flags); break;
    case kMute: ToggleTrackMute(token, *track, flags); break;
    case kRecordArm: ToggleTrackRecordArm(token, *track, flags); break;
    // The status button has no action of its own and ends here, without a refresh.
    default: return;
  }
  buttonReceiver_.Post();
}

bool InspectorTrackPanel::HandleEvent(WidgetEvent& event) {
  // Presses of the panel's own buttons are consumed without effect; the action waits for the click
  // event.
  if (event.code == kEventControlPressed || event.code == kEventControlRightPressed) {
    const auto* sender = reinterpret_cast<const Widget*>(event.data1);
    for (int role = 0; role < kButtonCount; ++role)
      if (sender == &RoleButton(role)) return true;
    return false;
  }
  if (event.code != kEventControlClicked) return false;
  // The sender's address is just compared with the panel's buttons, so events of other widgets
  // fall through and return false.
  const auto* sender = reinterpret_cast<const Widget*>(event.data1);
  for (int role = 0; role < kButtonCount; ++role) {
    if (sender != &RoleButton(role)) continue;
    ActOnButton(role, event.flags);
    return true;
  }
  return false;
}
